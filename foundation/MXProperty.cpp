/*
 * Keeps the user's settings in memory and in step with a store reached through QSFileManager. load
 * reads the stored values through typed getters that turn an index into a key, then checkVersion
 * compares the stored version with the current one. Setters write to the store and then refresh
 * the cached member, so the plain getters need no store access. sharedInstance builds the shared
 * object and repeats load when a reload was requested.
 */
#include "foundation/MXProperty.h"

#include <algorithm>
#include <limits>

#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "platform/Trace.h"

namespace {
std::atomic<bool> sharedIsStale{false};
}  // namespace

MXProperty& MXProperty::sharedInstance() {
    static MXProperty instance(QSFileManager::sharedManager(), QSDeviceInfo::isPad());
    // exchange reads and clears the flag in one step, so one request leads to one reload. The
    // object itself stays the same, and references held by callers remain valid.
    if (sharedIsStale.exchange(false)) instance.load(QSDeviceInfo::isPad());
    return instance;
}

void MXProperty::reloadSharedForTesting() { sharedIsStale = true; }

MXProperty::MXProperty(QSFileManager& file, bool isPad) : file_(file) { load(isPad); }

void MXProperty::load(bool isPad) {
    // These flags describe the current run and are not stored, so a reload has to clear them by
    // hand.
    isFirstStart_ = false;
    isUpdated_ = false;
    loadedPhoto_ = false;
    isResultView_ = false;
    sound_ = getBoolFromValue(PROPERTY_SOUND);
    guide_ = getBoolFromValue(PROPERTY_GUIDE);
    grid_ = getBoolFromValue(PROPERTY_GRID);
    quality_ = getBoolFromValue(PROPERTY_QUALITY);
    blur_ = getBoolFromValue(PROPERTY_BLUR);
    version_ = getFloatFromValue(PROPERTY_VERSION);
    ratingPopupFrequency_ = getIntFromValue(PROPERTY_RATING_POPUP_FREQ);
    autoFit_ = getBoolFromValue(PROPERTY_AUTO_FIT);
    // A missing frequency reads as 0 and becomes 4 in memory only; the store is left as it was.
    if (ratingPopupFrequency_ == 0) ratingPopupFrequency_ = 4;
    pressStartCnt_ = getIntFromValue(PROPERTY_START_COUNT);
    // Must follow the read of version_ above, since the check works on that member.
    checkVersion();
    minImages_ = 2;
    maxImages_ = isPad ? 8 : 6;
}

void MXProperty::checkVersion() {
    // Copied because setFloatProperty overwrites version_. A stored 0 means a first start, 2.2 an
    // update; 2.3 or higher leaves both flags false and the store untouched.
    const float stored = version_;
    if (stored == 0.0f) {
        isFirstStart_ = true;
        setFloatProperty(PROPERTY_VERSION, kCurrentVersion);
    } else if (stored < kCurrentVersion) {  // both single precision: 2.3f is not "updated"
        isUpdated_ = true;
        setFloatProperty(PROPERTY_VERSION, kCurrentVersion);
    }
}

bool MXProperty::isOnOffIndex(int index) const {
    switch (index) {
        case PROPERTY_SOUND:
        case PROPERTY_GUIDE:
        case PROPERTY_GRID:
        case PROPERTY_QUALITY:
        case PROPERTY_BLUR:
        case PROPERTY_AUTO_FIT:
            return true;
        default:
            return false;
    }
}

void MXProperty::setProperty(int index, bool value) {
    // Refused before the write, so that a version or counter is not overwritten with 1 or 2.
    if (!isOnOffIndex(index)) {
        MX_TRACE_FAILED();
        return;
    }
    // Off is stored as 2 because 0 reads back as the default: sound switched off as 0 would return
    // switched on.
    file_.setPropertyInt(value ? 1 : 2, getPropertyKey(index));
    switch (index) {
        case PROPERTY_SOUND: sound_ = value; break;
        case PROPERTY_GUIDE: guide_ = value; break;
        case PROPERTY_GRID: grid_ = value; break;
        case PROPERTY_QUALITY: quality_ = value; break;
        case PROPERTY_BLUR: blur_ = value; break;
        case PROPERTY_AUTO_FIT: autoFit_ = value; break;
        default: break;
    }
}

void MXProperty::setIntProperty(int index, int value) {
    const QString key = getPropertyKey(index);
    if (key.isNull()) return;  // no key: nothing to store under
    file_.setPropertyInt(value, key);
    // Only these two settings have an int member to refresh; on/off settings go through
    // setProperty, which updates their flags.
    if (index == PROPERTY_RATING_POPUP_FREQ) ratingPopupFrequency_ = value;
    if (index == PROPERTY_START_COUNT) pressStartCnt_ = value;
}

void MXProperty::setFloatProperty(int index, float value) {
    const QString key = getPropertyKey(index);
    if (key.isNull()) return;
    file_.setPropertyFloat(value, key);
    if (index == PROPERTY_VERSION) version_ = value;
}

bool MXProperty::getBoolFromValue(int index) const {
    const QString key = getPropertyKey(index);
    // An index without a key is treated like a stored 0 and ends in getDefaultValue. Values other
    // than 0 and 1 count as off.
    const long long stored = key.isNull() ? 0 : file_.getPropertyInt(key);
    if (stored == 1) return true;
    if (stored == 0) return getDefaultValue(index);
    return false;
}

int MXProperty::getIntFromValue(int index) const {
    const QString key = getPropertyKey(index);
    if (key.isNull()) return 0;
    // A hand-edited number beyond int saturates instead of wrapping into a different count.
    const long long stored = file_.getPropertyInt(key);
    // For example, a stored 3000000000 is returned as 2147483647.
    return static_cast<int>(std::clamp<long long>(stored, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

float MXProperty::getFloatFromValue(int index) const {
    const QString key = getPropertyKey(index);
    // For the version, 0 is what checkVersion takes as a first start.
    return key.isNull() ? 0.0f : file_.getPropertyFloat(key);
}

// Every index accepted by isOnOffIndex needs a case here, or an unset value is traced and read as
// off.
bool MXProperty::getDefaultValue(int index) const {
    switch (index) {
        case PROPERTY_SOUND:
        case PROPERTY_GUIDE:
        case PROPERTY_BLUR:
        case PROPERTY_AUTO_FIT:
            return true;
        case PROPERTY_GRID:
        case PROPERTY_QUALITY:
            return false;
        default:
            MX_TRACE_FAILED();
            return false;
    }
}

// Saved values are found by these strings, so renaming one makes existing settings read as unset.
QString MXProperty::getPropertyKey(int index) const {
    switch (index) {
        case PROPERTY_VERSION: return QStringLiteral("PROPERTY_KEY_VERSION");
        case PROPERTY_SOUND: return QStringLiteral("PROPERTY_KEY_SOUND");
        case PROPERTY_GUIDE: return QStringLiteral("PROPERTY_KEY_GUIDE");
        case PROPERTY_GRID: return QStringLiteral("PROPERTY_KEY_GRID");
        case PROPERTY_QUALITY: return QStringLiteral("PROPERTY_KEY_QUALITY");
        case PROPERTY_RATING_POPUP_FREQ: return QStringLiteral("PROPERTY_KEY_RATING_POPUP_FREQ");
        case PROPERTY_BLUR: return QStringLiteral("PROPERTY_KEY_BLUR");
        case PROPERTY_AUTO_FIT: return QStringLiteral("PROPERTY_KEY_AUTO_FIT");
        case PROPERTY_START_COUNT: return QStringLiteral("PROPERTY_KEY_START_COUNT");
        default:
            MX_TRACE_FAILED();
            return QString();
    }
}
