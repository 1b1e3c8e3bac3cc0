#include "platform/UserDefaults.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

std::mutex& standardMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<UserDefaults>& standardSlot() {
    static std::shared_ptr<UserDefaults> store;
    return store;
}

}  // namespace

UserDefaults::UserDefaults(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::defaultPath() {
    const QByteArray overridden = qgetenv("MX_SETTINGS_FILE");
    if (!overridden.isEmpty()) return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/settings.ini";
}

UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(standardMutex());
    if (!standardSlot()) standardSlot() = std::make_shared<UserDefaults>(defaultPath());
    return *standardSlot();
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> store) {
    std::lock_guard lock(standardMutex());
    standardSlot() = std::move(store);
}

void UserDefaults::setInt(const QString& key, long long value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
}

long long UserDefaults::getInt(const QString& key) const {
    std::lock_guard lock(mutex_);
    bool ok = false;
    const QVariant value = settings_->value(key);
    const long long whole = value.toLongLong(&ok);
    if (ok) return whole;
    // A hand-edited "2.0" still reads as the number it spells.
    const double real = value.toDouble(&ok);
    return ok ? static_cast<long long>(real) : 0;
}

void UserDefaults::setFloat(const QString& key, float value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, static_cast<double>(value));
}

float UserDefaults::getFloat(const QString& key) const {
    std::lock_guard lock(mutex_);
    bool ok = false;
    const double value = settings_->value(key).toDouble(&ok);
    return ok ? static_cast<float>(value) : 0.0f;
}

void UserDefaults::setBool(const QString& key, bool value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
}

bool UserDefaults::getBool(const QString& key) const {
    std::lock_guard lock(mutex_);
    return settings_->value(key, false).toBool();
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    std::lock_guard lock(mutex_);
    if (value.isValid()) settings_->setValue(key, value);
    else settings_->remove(key);
}

QVariant UserDefaults::getObject(const QString& key) const {
    std::lock_guard lock(mutex_);
    return settings_->value(key);
}

bool UserDefaults::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return settings_->contains(key);
}

void UserDefaults::remove(const QString& key) {
    std::lock_guard lock(mutex_);
    settings_->remove(key);
}

void UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    settings_->sync();
}

QString UserDefaults::path() const {
    std::lock_guard lock(mutex_);
    return settings_->fileName();
}

}  // namespace platform
