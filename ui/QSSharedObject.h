#pragma once

// A shared object of the toolkit without state.
class QSSharedObject {
public:
    static QSSharedObject& sharedInstance();
    QSSharedObject(const QSSharedObject&) = delete;
    QSSharedObject& operator=(const QSSharedObject&) = delete;

private:
    QSSharedObject() = default;
};
