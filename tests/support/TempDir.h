#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A fresh folder that is removed with the object; also usable as a Documents root.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

// Points platform::AppPaths::documents() at a fresh folder for the life of the object.
class ScopedDocuments {
public:
    ScopedDocuments();
    ~ScopedDocuments();
    QString path() const { return dir_.path(); }

private:
    TempDir dir_;
    QString previous_;
};

}  // namespace testing_support
