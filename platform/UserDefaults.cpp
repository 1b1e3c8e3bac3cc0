/*
 * Reads and writes typed settings in an INI file through one QSettings object. Each accessor locks
 * the instance's mutex, so threads can share a store; the process-wide instance sits in a slot
 * with its own mutex and is made at first use. Numbers are read leniently, since a person may have
 * edited the file.
 */
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// A hand-edited value that spells no finite number reads as 0, like one that spells nothing.
std::optional<double> finiteNumber(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace

UserDefaults::UserDefaults(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
    // The store writes itself back from its thread's event loop; a store first made on a
    // worker thread would otherwise never be written before the process ends.
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no thread to hand over to, and the settings stay with
    // the thread that made them.
    if (application && QThread::currentThread() != application->thread()) {
        settings_->moveToThread(application->thread());
    }
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::defaultPath() {
    const QByteArray overridden = qgetenv("MX_SETTINGS_FILE");
    // A variable that is set but empty counts as unset.
    if (!overridden.isEmpty()) return QString::fromLocal8Bit(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/settings.ini";
}

UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(standardMutex());
    if (!standardSlot()) standardSlot() = std::make_shared<UserDefaults>(defaultPath());
    // The reference lives only as long as the store does: setStandard drops the slot's share, so a
    // reference taken earlier must not be used after it unless someone else holds the store.
    return *standardSlot();
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> store) {
    std::lock_guard lock(standardMutex());
    standardSlot() = std::move(store);
}

void UserDefaults::removeAll() {
    std::lock_guard lock(mutex_);
    settings_->clear();
}

void UserDefaults::setInt(const QString& key, long long value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
}

long long UserDefaults::getInt(const QString& key) const {
    std::lock_guard lock(mutex_);
    bool ok = false;
    const QVariant value = settings_->value(key);
    // Tried before the double, which is exact only up to 2^53: 9007199254740993 would come back as
    // 9007199254740992.
    const long long whole = value.toLongLong(&ok);
    if (ok) return whole;
    // A hand-edited "2.0" still reads as the number it spells; huge ones saturate.
    const std::optional<double> real = finiteNumber(value);
    if (!real) return 0;
    // Casting a double that long long cannot hold is undefined, so the text "1e30" is first cut to
    // 9.2e18. The cast drops a fraction: "2.7" gives 2.
    constexpr double kLimit = 9.2e18;  // just inside the range of long long
    return static_cast<long long>(std::clamp(*real, -kLimit, kLimit));
}

void UserDefaults::setFloat(const QString& key, float value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, static_cast<double>(value));
}

float UserDefaults::getFloat(const QString& key) const {
    std::lock_guard lock(mutex_);
    const std::optional<double> value = finiteNumber(settings_->value(key));
    if (!value) return 0.0f;
    // The text "1e39" is a finite double but beyond the largest float, about 3.4e38, and reads as
    // that largest value.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(*value, -kLargest, kLargest));
}

void UserDefaults::setBool(const QString& key, bool value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
}

bool UserDefaults::getBool(const QString& key) const {
    std::lock_guard lock(mutex_);
    // For text, QVariant takes only an empty string, "0" and "false" as false, so a hand-edited
    // "no" reads as true.
    return settings_->value(key, false).toBool();
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    std::lock_guard lock(mutex_);
    // An invalid value removes the key, so contains() is false afterwards.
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
    // Also picks up changes that another process has made to the file.
    settings_->sync();
}

QString UserDefaults::path() const {
    std::lock_guard lock(mutex_);
    return settings_->fileName();
}

}  // namespace platform
