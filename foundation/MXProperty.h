/*
 * Declares a settings object that answers from cached members and passes changes on to a
 * QSFileManager store. The constructor fills the cache, the set...Property methods change store
 * and cache, and the get...FromValue methods read the store directly. Flags about loaded photos
 * and the result view live in memory only.
 */
#pragma once

#include <QString>
#include <atomic>

class QSFileManager;

// Numbers 5 and 7 have no setting. A new entry needs a key in getPropertyKey, and an on/off one
// also needs cases in isOnOffIndex, setProperty and getDefaultValue, plus a read in load.
enum MXPropertyIndex {
    PROPERTY_VERSION = 0,
    PROPERTY_SOUND = 1,
    PROPERTY_GUIDE = 2,
    PROPERTY_GRID = 3,
    PROPERTY_QUALITY = 4,
    PROPERTY_RATING_POPUP_FREQ = 6,
    PROPERTY_BLUR = 8,
    PROPERTY_AUTO_FIT = 9,
    PROPERTY_START_COUNT = 10,
};

// The user's settings, cached from the user-defaults store at start and written through at
// once. On/off settings are stored as 1 on, 2 off, 0 (or nothing) for "use the default".
class MXProperty {
public:
    static MXProperty& sharedInstance();
    // Tests: the shared settings are read from the store again at their next use, as at the
    // start of a new process.
    static void reloadSharedForTesting();

    // Loads at once and may write the current version to the store, so constructing an object can
    // change saved data.
    MXProperty(QSFileManager& file, bool isPad);

    void setProperty(int index, bool value);
    void setIntProperty(int index, int value);
    void setFloatProperty(int index, float value);

    bool getBoolFromValue(int index) const;
    int getIntFromValue(int index) const;
    float getFloatFromValue(int index) const;
    bool getDefaultValue(int index) const;
    QString getPropertyKey(int index) const;

    bool sndOnOff() const { return sound_; }
    bool guideOnOff() const { return guide_; }
    bool gridOnOff() const { return grid_; }
    bool qualityOnOff() const { return quality_; }
    bool blurOnOff() const { return blur_; }
    bool autoFitOnOff() const { return autoFit_; }

    int ratingPopupFrequency() const { return ratingPopupFrequency_; }
    // Changes the cached value only; setIntProperty also stores it.
    void setRatingPopupFrequency(int frequency) { ratingPopupFrequency_ = frequency; }
    float version() const { return version_; }
    int pressStartCnt() const { return pressStartCnt_; }

    bool isFirstStart() const { return isFirstStart_; }
    bool isUpdated() const { return isUpdated_; }
    int minImages() const { return minImages_; }
    int maxImages() const { return maxImages_; }

    bool loadedPhoto() const { return loadedPhoto_; }
    void setLoadedPhoto(bool loaded) { loadedPhoto_ = loaded; }
    // Clears just the photo flag; the settings and the result view flag stay.
    void reset() { loadedPhoto_ = false; }
    bool _bisResultView() const { return isResultView_; }
    void set_bisResultView(bool showing) { isResultView_ = showing; }

    // After this is raised, the first start with a lower stored version reports isUpdated.
    static constexpr float kCurrentVersion = 2.3f;

private:
    void load(bool isPad);
    bool isOnOffIndex(int index) const;
    void checkVersion();

    // Held by reference and not owned, so the store must outlive this object.
    QSFileManager& file_;
    // The initial values here are replaced by load before the constructor returns.
    std::atomic<bool> sound_{true};
    std::atomic<bool> guide_{true};
    std::atomic<bool> grid_{false};
    std::atomic<bool> quality_{false};
    std::atomic<bool> blur_{true};
    std::atomic<bool> autoFit_{true};
    std::atomic<float> version_{0};
    int ratingPopupFrequency_ = 0;
    std::atomic<int> pressStartCnt_{0};
    bool isFirstStart_ = false;
    bool isUpdated_ = false;
    int minImages_ = 2;
    int maxImages_ = 6;
    std::atomic<bool> loadedPhoto_{false};
    std::atomic<bool> isResultView_{false};
};
