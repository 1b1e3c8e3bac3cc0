#include <gtest/gtest.h>

#include <QFileInfo>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MXProperty.h"
#include "foundation/QSFileManager.h"
#include "foundation/SndManager.h"
#include "foundation/SndManagerEffectPlayer.h"
#include "platform/AppPaths.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"

namespace {

// Records what is asked of one sound, by the file it was made from.
class RecordingPlayer : public SndManagerPlayer {
public:
    RecordingPlayer(std::vector<std::string>& log, std::string name, float volume)
        : log_(log), name_(std::move(name)), volume_(volume) {}
    void play() override {
        log_.push_back(name_ + (playing_ ? " carries on" : " plays from " + std::to_string(position_)));
        playing_ = true;
        position_ = 1;  // somewhere past the start
    }
    void pause() override {
        log_.push_back(name_ + " pauses");
        playing_ = false;
    }
    void rewind() override {
        playing_ = false;
        position_ = 0;
    }
    void prepareToPlay() override { log_.push_back(name_ + " prepares"); }
    bool isPlaying() const override { return playing_; }
    float volume() const override { return volume_; }

private:
    std::vector<std::string>& log_;
    std::string name_;
    float volume_;
    bool playing_ = false;
    int position_ = 0;
};

class SndManagerTest : public ::testing::Test {
protected:
    SndManagerTest()
        : defaults(dir.file("settings.ini")), files(dir.path(), defaults), settings(files, false),
          sounds(
              settings,
              [this](const QString& path, float volume) -> std::unique_ptr<SndManagerPlayer> {
                  loaded.push_back(QFileInfo(path).fileName().toStdString());
                  return std::make_unique<RecordingPlayer>(log, QFileInfo(path).baseName().toStdString(), volume);
              },
              [this](int soundId) { log.push_back("system " + std::to_string(soundId)); }) {}

    void SetUp() override {
        platform::Trace::setSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override { platform::Trace::setSink({}); }

    testing_support::TempDir dir;
    platform::UserDefaults defaults;
    QSFileManager files;
    MXProperty settings;
    std::vector<std::string> log;
    std::vector<std::string> loaded;
    std::vector<std::string> traces;
    SndManager sounds;
};

TEST_F(SndManagerTest, LoadsFocusAndTimerAtTheirVolume) {
    EXPECT_EQ(loaded, (std::vector<std::string>{"focus.wav", "timer3.wav"}));
    for (int index : {SND_FOCUS, SND_TIMER}) {
        ASSERT_NE(sounds.playerWithList(index), nullptr);
        EXPECT_FLOAT_EQ(sounds.playerWithList(index)->volume(), 0.6f);
    }
}

TEST_F(SndManagerTest, RestartBeginsAgainWhileWithoutItTheSoundCarriesOn) {
    sounds.playSoundWithList(SND_TIMER, true);
    sounds.playSoundWithList(SND_TIMER, false);
    sounds.playSoundWithList(SND_TIMER, true);
    sounds.pauseWithList(SND_TIMER);
    sounds.playSoundWithList(SND_FOCUS, true);
    EXPECT_EQ(log, (std::vector<std::string>{"timer3 plays from 0", "timer3 carries on", "timer3 plays from 0",
                                             "timer3 pauses", "focus plays from 0"}));
}

TEST_F(SndManagerTest, SoundSettingSilencesAllButTheSystemSound) {
    settings.setProperty(PROPERTY_SOUND, false);
    sounds.playSoundWithList(SND_FOCUS, true);
    sounds.playSoundWithList(SND_TIMER, true);
    sounds.playSoundWithList(SND_SYSTEM, false);
    EXPECT_EQ(log, std::vector<std::string>{"system 1004"});
    settings.setProperty(PROPERTY_SOUND, true);
    sounds.playSoundWithList(SND_FOCUS, false);
    EXPECT_EQ(log.back(), "focus plays from 0");
}

TEST_F(SndManagerTest, EmptySlotsStayQuietAndInvalidIndicesTrace) {
    for (int index : {SND_STB1, SND_STB2, SND_STB3, SND_BIFF}) {
        EXPECT_EQ(sounds.playerWithList(index), nullptr) << index;
        sounds.playSoundWithList(index, true);
        sounds.pauseWithList(index);
    }
    EXPECT_TRUE(traces.empty());
    for (int index : {5, 6, 9, -1}) {
        EXPECT_EQ(sounds.playerWithList(index), nullptr) << index;
        sounds.playSoundWithList(index, true);
    }
    EXPECT_EQ(traces.size(), 8u);
    for (const std::string& line : traces) EXPECT_NE(line.find("Failed Line:"), std::string::npos);
    EXPECT_TRUE(log.empty());
}

TEST_F(SndManagerTest, PrepareReachesThePlayer) {
    sounds.prepareSndWithList(SND_FOCUS);
    EXPECT_EQ(log, std::vector<std::string>{"focus prepares"});
}

TEST(SndManagerSounds, BundledFilesAreWaveSounds) {
    for (const char* name : {"sounds/focus.wav", "sounds/timer3.wav"}) {
        QFile file(platform::AppPaths::resource(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray header = file.read(44);
        EXPECT_TRUE(header.startsWith("RIFF")) << name;
        EXPECT_EQ(header.mid(8, 8), "WAVEfmt ") << name;
        EXPECT_GT(file.size(), 1000) << name;
    }
}

TEST(SndManagerSounds, RealPlayersAreHarmlessWithoutAnAudioDevice) {
    testing_support::TempDir dir;
    platform::UserDefaults defaults(dir.file("settings.ini"));
    QSFileManager files(dir.path(), defaults);
    MXProperty settings(files, false);
    int systemSounds = 0;
    SndManager sounds(settings, &SndManagerEffectPlayer::fromFile, [&](int) { ++systemSounds; });
    ASSERT_NE(sounds.playerWithList(SND_FOCUS), nullptr);
    ASSERT_NE(sounds.playerWithList(SND_TIMER), nullptr);
    sounds.playSoundWithList(SND_TIMER, true);
    sounds.playSoundWithList(SND_FOCUS, true);
    testing_support::drainMainQueue(100);
    sounds.playSoundWithList(SND_TIMER, false);
    sounds.pauseWithList(SND_TIMER);
    sounds.playSoundWithList(SND_SYSTEM, false);
    testing_support::drainMainQueue(50);
    EXPECT_FALSE(sounds.playerWithList(SND_TIMER)->isPlaying());
    EXPECT_EQ(systemSounds, 1);
}

TEST(SndManagerSounds, MissingFilesLeaveTheirIndexSilent) {
    testing_support::TempDir dir;
    const QString previous = platform::AppPaths::resources();
    platform::AppPaths::setResources(dir.path());
    platform::UserDefaults defaults(dir.file("settings.ini"));
    QSFileManager files(dir.path(), defaults);
    MXProperty settings(files, false);
    SndManager sounds(settings, &SndManagerEffectPlayer::fromFile, {});
    platform::AppPaths::setResources(previous);
    EXPECT_EQ(sounds.playerWithList(SND_FOCUS), nullptr);
    EXPECT_EQ(sounds.playerWithList(SND_TIMER), nullptr);
    sounds.playSoundWithList(SND_FOCUS, true);
    sounds.playSoundWithList(SND_SYSTEM, true);  // no system sound player given: nothing happens
}

}  // namespace
