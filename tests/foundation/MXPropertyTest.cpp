/*
 * Checks how MXProperty loads, caches and stores its settings, using a real INI file in a
 * temporary directory. The fixture stacks a UserDefaults, a QSFileManager over it and an
 * MXProperty over that; a test seeds the store, calls start(), and compares the getters with what
 * the store holds. Calling reopenStore() and then start() plays the next run of the program, which
 * separates values that were saved from those that were only in memory. Table-driven tests feed in
 * versions and on/off values as text, and the last ones replace the whole file with junk.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSettings>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/MXProperty.h"
#include "foundation/QSFileManager.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "tests/support/TempDir.h"

namespace {

using Getter = bool (MXProperty::*)() const;

// One row ties a setting's index to its key, its default and its getter, so that tests can loop
// over the settings and check the same rule through each route. A new on/off setting needs a row
// here to be covered.
struct OnOffSetting {
    int index;
    const char* key;
    bool defaultValue;
    Getter getter;
};

const std::vector<OnOffSetting>& onOffSettings() {
    static const std::vector<OnOffSetting> settings = {
        {PROPERTY_SOUND, "PROPERTY_KEY_SOUND", true, &MXProperty::sndOnOff},
        {PROPERTY_GUIDE, "PROPERTY_KEY_GUIDE", true, &MXProperty::guideOnOff},
        {PROPERTY_GRID, "PROPERTY_KEY_GRID", false, &MXProperty::gridOnOff},
        {PROPERTY_QUALITY, "PROPERTY_KEY_QUALITY", false, &MXProperty::qualityOnOff},
        {PROPERTY_BLUR, "PROPERTY_KEY_BLUR", true, &MXProperty::blurOnOff},
        {PROPERTY_AUTO_FIT, "PROPERTY_KEY_AUTO_FIT", true, &MXProperty::autoFitOnOff},
    };
    return settings;
}

// A settings file of its own, and a fresh MXProperty over it for each "start of the program".
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() { reopenStore(); }
    // The sink set by captureTraces() captures this fixture, so it has to be removed before
    // traces_ is destroyed.
    ~SettingsStoreTest() override { platform::Trace::setSink({}); }

    // A new store object over the same file, as the next run of the program would see it.
    void reopenStore() {
        // The file manager was built over *defaults_, so it goes before the store it refers to.
        // property_ still belongs to the old objects afterwards: call start() before using a
        // property again.
        files_.reset();
        // Pending values must reach the file before the new store reads it. On the first call,
        // from the constructor, there is no store yet.
        if (defaults_) defaults_->synchronize();
        defaults_ = std::make_unique<platform::UserDefaults>(iniPath());
        files_ = std::make_unique<QSFileManager>(dir_.file("Documents"), *defaults_);
    }

    MXProperty& start(bool isPad = false) {
        // Replacing the pointer destroys the previous MXProperty, so references returned by
        // earlier calls to start() must not be used any more.
        property_ = std::make_unique<MXProperty>(*files_, isPad);
        return *property_;
    }

    QString iniPath() const { return dir_.file("settings.ini"); }

    // Everything in the settings file, as a separate reader of it sees it.
    QMap<QString, QString> storedValues() {
        // The reader below opens the file itself, so it would miss values that the store has not
        // yet written out.
        defaults_->synchronize();
        QSettings reader(iniPath(), QSettings::IniFormat);
        QMap<QString, QString> values;
        for (const QString& key : reader.allKeys()) values[key] = reader.value(key).toString();
        return values;
    }
    platform::UserDefaults& defaults() { return *defaults_; }

    // Starts over a settings file holding exactly these bytes.
    MXProperty& startWithSettingsFile(const QByteArray& contents) {
        // Both objects go before the file is overwritten, so no old store is left to write its
        // values over the new contents. With defaults_ null, reopenStore() also skips its
        // synchronize().
        files_.reset();
        defaults_.reset();
        QFile file(iniPath());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        reopenStore();
        return start();
    }
    void expectDefaults(const MXProperty& property) {
        for (const OnOffSetting& setting : onOffSettings()) {
            EXPECT_EQ((property.*setting.getter)(), setting.defaultValue) << setting.key;
        }
        EXPECT_EQ(property.ratingPopupFrequency(), 4);
    }

    void captureTraces() {
        platform::Trace::setSink([this](const std::string& line) { traces_.push_back(line); });
    }
    // Looks through everything captured since traces_ was last cleared, so one true result shows
    // that at least one call failed, not that each of them did.
    bool tracedFailure() const {
        for (const std::string& line : traces_) {
            if (line.find(" Failed Line:") != std::string::npos) return true;
        }
        return false;
    }

    // Members are destroyed in reverse order: the property first, then the file manager, the
    // store, and the directory last. Moving a declaration can leave an object referring to one
    // that is already gone.
    testing_support::TempDir dir_;
    std::unique_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<QSFileManager> files_;
    std::unique_ptr<MXProperty> property_;
    std::vector<std::string> traces_;
};

TEST_F(SettingsStoreTest, FreshInstallGivesDefaultsAndRecordsTheVersion) {
    MXProperty& property = start();
    for (const OnOffSetting& setting : onOffSettings()) {
        EXPECT_EQ((property.*setting.getter)(), setting.defaultValue) << setting.key;
        // Reading a default must not save it; otherwise a stored choice could no longer be told
        // from an untouched setting.
        EXPECT_FALSE(defaults().contains(setting.key)) << setting.key << " written without a choice";
    }
    EXPECT_TRUE(property.isFirstStart());
    EXPECT_FALSE(property.isUpdated());
    EXPECT_EQ(property.ratingPopupFrequency(), 4);
    EXPECT_FALSE(defaults().contains("PROPERTY_KEY_RATING_POPUP_FREQ")) << "the 4 lives in memory only";
    EXPECT_EQ(property.pressStartCnt(), 0);
    EXPECT_EQ(property.version(), 2.3f);
    // Unlike the on/off keys, the version is written at the first start, which is how the next
    // start knows that it is not the first.
    EXPECT_EQ(defaults().getFloat("PROPERTY_KEY_VERSION"), 2.3f);
    EXPECT_EQ(property.minImages(), 2);
    EXPECT_EQ(property.maxImages(), 6);
}

TEST_F(SettingsStoreTest, TabletAllowsEightImages) {
    MXProperty& property = start(true);
    EXPECT_EQ(property.minImages(), 2);
    EXPECT_EQ(property.maxImages(), 8);
}

// A missing, zero or unreadable version counts as a first start, and another value below 2.3f as
// an update. So "-1" is an update although it is negative, while "2.5" is neither, because a newer
// version is left alone.
struct VersionCase {
    const char* stored;  // as a hand-written INI value; nullptr for none
    bool firstStart;
    bool updated;
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << "version " << (c.stored ? c.stored : "none"); }

class VersionCheckTest : public SettingsStoreTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, ComparesTheStoredVersionWithTheCurrentOne) {
    const VersionCase& c = GetParam();
    // Stored as a string, since a value read from an INI file also arrives as text and has to be
    // converted.
    if (c.stored) defaults().setObject("PROPERTY_KEY_VERSION", QString(c.stored));
    MXProperty& property = start();
    EXPECT_EQ(property.isFirstStart(), c.firstStart);
    EXPECT_EQ(property.isUpdated(), c.updated);
    if (c.firstStart || c.updated) {
        EXPECT_EQ(defaults().getFloat("PROPERTY_KEY_VERSION"), 2.3f);
        EXPECT_EQ(property.version(), 2.3f);
    } else {
        // Nothing is written back: the value stays as it was spelt.
        EXPECT_EQ(defaults().getObject("PROPERTY_KEY_VERSION").toString(), QString(c.stored));
    }
}

INSTANTIATE_TEST_SUITE_P(StoredVersions, VersionCheckTest,
                         ::testing::Values(VersionCase{nullptr, true, false}, VersionCase{"0", true, false},
                                           VersionCase{"2.2", false, true}, VersionCase{"1", false, true},
                                           VersionCase{"-1", false, true},
                                           // 2.3 as a single-precision value wrote it: not older than 2.3f
                                           VersionCase{"2.299999952316284", false, false},
                                           VersionCase{"2.3", false, false}, VersionCase{"2.5", false, false},
                                           // junk reads as no version at all
                                           VersionCase{"two", true, false}, VersionCase{"nan", true, false},
                                           VersionCase{"inf", true, false}));

TEST_F(SettingsStoreTest, VersionWrittenByOneRunIsCurrentForTheNext) {
    MXProperty& first = start();
    EXPECT_TRUE(first.isFirstStart());
    // This destroys the store under the first property, so its flags are checked beforehand.
    reopenStore();
    MXProperty& second = start();
    EXPECT_FALSE(second.isFirstStart());
    EXPECT_FALSE(second.isUpdated());
}

TEST_F(SettingsStoreTest, UpdateIsDetectedOnceAndFixedForTheRun) {
    defaults().setFloat("PROPERTY_KEY_VERSION", 2.2f);
    MXProperty& property = start();
    EXPECT_TRUE(property.isUpdated());
    // 2.0f is also older than 2.3f, but the flags must describe the version found at the start,
    // not the one stored since.
    property.setFloatProperty(PROPERTY_VERSION, 2.0f);
    EXPECT_TRUE(property.isUpdated()) << "fixed once the instance exists";
    EXPECT_FALSE(property.isFirstStart());
}

// The stored number has three meanings: 1 is on, 0 is "no choice made" and gives the default, and
// any other number tried here is off. That is why "0" reads as on for the sound setting but as off
// for the grid.
struct StoredOnOff {
    const char* stored;  // nullptr: no value
    bool expectDefault;
    bool expectOn;  // when not the default
};

void PrintTo(const StoredOnOff& c, std::ostream* out) { *out << "stored " << (c.stored ? c.stored : "none"); }

class OnOffEncodingTest : public SettingsStoreTest, public ::testing::WithParamInterface<StoredOnOff> {};

TEST_P(OnOffEncodingTest, StoredIntegerReadsAsOnOffOrDefault) {
    const StoredOnOff& c = GetParam();
    for (const OnOffSetting& setting : onOffSettings()) {
        // The settings all get the same value, so rows that expect the default are checked against
        // defaults of both kinds.
        if (c.stored) defaults().setObject(setting.key, QString(c.stored));
    }
    MXProperty& property = start();
    for (const OnOffSetting& setting : onOffSettings()) {
        const bool expected = c.expectDefault ? setting.defaultValue : c.expectOn;
        EXPECT_EQ((property.*setting.getter)(), expected) << setting.key << " holding " << (c.stored ? c.stored : "nothing");
        // The lookup by index has to agree with the named getter.
        EXPECT_EQ(property.getBoolFromValue(setting.index), expected) << setting.key;
    }
}

INSTANTIATE_TEST_SUITE_P(StoredValues, OnOffEncodingTest,
                         ::testing::Values(StoredOnOff{nullptr, true, false}, StoredOnOff{"0", true, false},
                                           StoredOnOff{"1", false, true}, StoredOnOff{"2", false, false},
                                           StoredOnOff{"7", false, false}, StoredOnOff{"-1", false, false},
                                           StoredOnOff{"1.0", false, true},
                                           // not a number: the store's conversion gives 0, the default
                                           StoredOnOff{"banana", true, false}, StoredOnOff{"", true, false},
                                           StoredOnOff{"nan", true, false}));

TEST_F(SettingsStoreTest, SetPropertyStoresOneOrTwoAndUpdatesTheCache) {
    MXProperty& property = start();
    for (const OnOffSetting& setting : onOffSettings()) {
        // Off comes first and on second, so whichever way the default points, at least one of the
        // two calls has to change the cached value.
        property.setProperty(setting.index, false);
        EXPECT_EQ(defaults().getInt(setting.key), 2) << setting.key << ": NO is a choice, not 'never set'";
        EXPECT_FALSE((property.*setting.getter)()) << setting.key;
        property.setProperty(setting.index, true);
        EXPECT_EQ(defaults().getInt(setting.key), 1) << setting.key;
        EXPECT_TRUE((property.*setting.getter)()) << setting.key;
    }
}

TEST_F(SettingsStoreTest, ChoicesSurviveTheNextStart) {
    MXProperty& property = start();
    // Both choices are the opposite of their defaults (sound on, grid off), so falling back to
    // defaults would fail the test. The guide setting is not touched and must still read as its
    // default.
    property.setProperty(PROPERTY_SOUND, false);
    property.setProperty(PROPERTY_GRID, true);
    reopenStore();
    MXProperty& next = start();
    EXPECT_FALSE(next.sndOnOff());
    EXPECT_TRUE(next.gridOnOff());
    EXPECT_TRUE(next.guideOnOff());
}

TEST_F(SettingsStoreTest, SettersWithoutAMatchingKeyStoreNothingAndLog) {
    MXProperty& property = start();
    // Taken after start(), which writes the version, so that the comparison at the end sees only
    // what the setters did.
    const QMap<QString, QString> before = storedValues();
    captureTraces();
    // The rating and version indexes do have keys, but they are not on/off settings, so
    // setProperty() must refuse them just as it refuses the unknown index 5.
    property.setProperty(PROPERTY_RATING_POPUP_FREQ, true);
    property.setProperty(5, true);
    property.setProperty(PROPERTY_VERSION, false);
    EXPECT_TRUE(tracedFailure());
    // Cleared so that the second check cannot pass on a trace left by the first group.
    traces_.clear();
    property.setIntProperty(5, 9);
    property.setIntProperty(7, 9);
    property.setIntProperty(11, 9);
    property.setFloatProperty(-1, 1.5f);
    EXPECT_TRUE(tracedFailure());
    // Comparing the whole file also catches a value stored under an unexpected key.
    EXPECT_EQ(storedValues(), before);
    EXPECT_EQ(property.ratingPopupFrequency(), 4);
    EXPECT_EQ(property.version(), 2.3f);
}

TEST_F(SettingsStoreTest, KeysAndDefaultsOfTheTable) {
    MXProperty& property = start();
    EXPECT_EQ(property.getPropertyKey(PROPERTY_VERSION), "PROPERTY_KEY_VERSION");
    EXPECT_EQ(property.getPropertyKey(PROPERTY_RATING_POPUP_FREQ), "PROPERTY_KEY_RATING_POPUP_FREQ");
    EXPECT_EQ(property.getPropertyKey(PROPERTY_START_COUNT), "PROPERTY_KEY_START_COUNT");
    for (const OnOffSetting& setting : onOffSettings()) {
        EXPECT_EQ(property.getPropertyKey(setting.index), setting.key);
        EXPECT_EQ(property.getDefaultValue(setting.index), setting.defaultValue) << setting.key;
    }
    captureTraces();
    for (int index : {5, 7, 11, -1}) {
        // The traces are cleared before each of the two lookups, so each has to log its own
        // failure. The results, a null key and false, could not tell a bad index from a setting
        // that is off.
        traces_.clear();
        EXPECT_TRUE(property.getPropertyKey(index).isNull()) << index;
        EXPECT_TRUE(tracedFailure()) << index;
        traces_.clear();
        EXPECT_FALSE(property.getDefaultValue(index)) << index;
        EXPECT_TRUE(tracedFailure()) << index;
    }
}

TEST_F(SettingsStoreTest, RatingCountdownInMemoryAndInTheStore) {
    MXProperty& property = start();
    EXPECT_EQ(property.ratingPopupFrequency(), 4);
    // This setter changes only the cached count, whereas setIntProperty() below changes both the
    // cache and the store.
    property.setRatingPopupFrequency(3);
    EXPECT_EQ(property.ratingPopupFrequency(), 3);
    EXPECT_FALSE(defaults().contains("PROPERTY_KEY_RATING_POPUP_FREQ")) << "the countdown changes memory only";
    reopenStore();
    EXPECT_EQ(start().ratingPopupFrequency(), 4) << "the next start has not seen the countdown";

    // start() has replaced the object, so the local reference is dangling and the rest of the test
    // goes through property_.
    property_->setIntProperty(PROPERTY_RATING_POPUP_FREQ, -1);
    EXPECT_EQ(property_->ratingPopupFrequency(), -1);
    EXPECT_EQ(defaults().getInt("PROPERTY_KEY_RATING_POPUP_FREQ"), -1);
    reopenStore();
    EXPECT_EQ(start().ratingPopupFrequency(), -1) << "never ask again stays";

    // The -1 is still in the store, so reading 4 after the restart shows that it was overwritten
    // and not merely ignored.
    property_->setIntProperty(PROPERTY_RATING_POPUP_FREQ, 4);
    reopenStore();
    EXPECT_EQ(start().ratingPopupFrequency(), 4);
}

TEST_F(SettingsStoreTest, StartCounterIsLoadedAndWritable) {
    // Seeded before start(), so the 12 can only come from loading the store.
    defaults().setInt("PROPERTY_KEY_START_COUNT", 12);
    MXProperty& property = start();
    EXPECT_EQ(property.pressStartCnt(), 12);
    property.setIntProperty(PROPERTY_START_COUNT, 13);
    EXPECT_EQ(property.pressStartCnt(), 13);
    EXPECT_EQ(defaults().getInt("PROPERTY_KEY_START_COUNT"), 13);
}

TEST_F(SettingsStoreTest, HugeStoredCountsSaturateInsteadOfWrapping) {
    // 2^32 + 1 would wrap to 1 in a 32-bit count.
    defaults().setObject("PROPERTY_KEY_RATING_POPUP_FREQ", QString("4294967297"));
    // Far below the smallest int and written with an exponent, so the conversion has to handle the
    // format and then clamp at the lower end.
    defaults().setObject("PROPERTY_KEY_START_COUNT", QString("-1e30"));
    MXProperty& property = start();
    EXPECT_EQ(property.ratingPopupFrequency(), std::numeric_limits<int>::max());
    EXPECT_EQ(property.pressStartCnt(), std::numeric_limits<int>::min());
}

TEST_F(SettingsStoreTest, MemoryOnlyFlags) {
    MXProperty& property = start();
    EXPECT_FALSE(property.loadedPhoto());
    property.setLoadedPhoto(true);
    EXPECT_TRUE(property.loadedPhoto());
    // reset() has to put the photo flag back to false.
    property.reset();
    EXPECT_FALSE(property.loadedPhoto());
    property.set_bisResultView(true);
    EXPECT_TRUE(property._bisResultView());
    // The flags have no key of their own, so a key without the common prefix would mean that one
    // of them had leaked into the file.
    for (const QString& key : storedValues().keys()) EXPECT_TRUE(key.startsWith("PROPERTY_KEY_")) << key.toStdString();
}

// A settings file edited by hand (or cut short) must read as defaults and never crash.
TEST_F(SettingsStoreTest, HandEditedFileWithJunkReadsAsDefaults) {
    // The lines break in different ways: a section header that is not closed, broken type markers,
    // an empty value, a number too large for a double, an open quote and a comma list where one
    // number belongs. A doubled backslash puts a literal backslash in the file, while the single
    // escapes near the end put raw bytes there.
    static const char kJunk[] =
        "[General\n"
        "PROPERTY_KEY_SOUND=banana\n"
        "PROPERTY_KEY_GUIDE=@Variant(\\0\\0\\0\\x7f\\xff\\xff)\n"
        "PROPERTY_KEY_GRID=\n"
        "PROPERTY_KEY_QUALITY=@ByteArray(\\xff)\n"
        "PROPERTY_KEY_BLUR=1e999\n"
        "PROPERTY_KEY_AUTO_FIT=\"0\n"
        "PROPERTY_KEY_VERSION=@Invalid()\n"
        "PROPERTY_KEY_RATING_POPUP_FREQ=four\n"
        "=\n"
        "\xff\xfe\x00 garbage without an equals sign\n"
        "PROPERTY_KEY_START_COUNT=1, 2, 3\n";
    // The text holds a zero byte, so its length comes from the array; a plain C string would end
    // at that byte and lose the last line. The 1 taken off is the terminator.
    MXProperty& property = startWithSettingsFile(QByteArray(kJunk, sizeof(kJunk) - 1));
    expectDefaults(property);
    EXPECT_TRUE(property.isFirstStart());
    EXPECT_EQ(property.pressStartCnt(), 0);
    // The store still takes new choices.
    property.setProperty(PROPERTY_SOUND, false);
    EXPECT_FALSE(property.sndOnOff());
}

TEST_F(SettingsStoreTest, BinaryGarbageFileReadsAsDefaults) {
    QByteArray garbage;
    // The factor is odd, so each run of 256 steps produces every byte value once, starting 13,
    // 252, and 4096 bytes make 16 such runs. The junk is the same each time, so a failure can be
    // repeated.
    for (int i = 0; i < 4096; ++i) garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    expectDefaults(startWithSettingsFile(garbage));
}

}  // namespace
