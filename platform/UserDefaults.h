#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>

class QSettings;

namespace platform {

// The user-defaults store: one INI file under the application's config folder. Every user of
// the store in a process shares the standard instance; tests install their own file.
class UserDefaults {
public:
    explicit UserDefaults(const QString& iniPath);
    ~UserDefaults();

    static UserDefaults& standard();
    // Replaces the standard store (tests); nullptr returns to the default file.
    static void setStandard(std::shared_ptr<UserDefaults> store);
    static QString defaultPath();

    void setInt(const QString& key, long long value);
    long long getInt(const QString& key) const;  // 0 when absent or not a number
    void setFloat(const QString& key, float value);
    float getFloat(const QString& key) const;  // 0 when absent or not a number
    void setBool(const QString& key, bool value);
    bool getBool(const QString& key) const;  // false when absent
    void setObject(const QString& key, const QVariant& value);
    QVariant getObject(const QString& key) const;  // invalid when absent
    bool contains(const QString& key) const;
    void remove(const QString& key);
    // Forgets every key (tests start each case from an empty store).
    void removeAll();
    // Writes pending changes to the file now (normally done in the store's own time).
    void synchronize();
    QString path() const;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
