/*
 * Maps sound indices to two players made in the constructor, and sends the system index to a
 * separate callback. Playing checks the sound setting first, while pausing and preparing work
 * whatever it says. A null player, whether from an empty slot or a failed load, makes all three
 * calls do nothing.
 */
#include "foundation/SndManager.h"

#include <QApplication>

#include "foundation/MXProperty.h"
#include "foundation/SndManagerEffectPlayer.h"
#include "platform/AppPaths.h"
#include "platform/Trace.h"

SndManager& SndManager::sharedManager() {
    static SndManager instance(MXProperty::sharedInstance(), &SndManagerEffectPlayer::fromFile,
                               [](int) { QApplication::beep(); });
    return instance;
}

SndManager::SndManager(MXProperty& settings, PlayerFactory makePlayer, SystemSoundPlayer playSystemSound)
    : settings_(settings), playSystemSound_(std::move(playSystemSound)) {
    sndFocus_ = makePlayer(platform::AppPaths::resource("sounds/focus.wav"), kVolume);
    sndTimer_ = makePlayer(platform::AppPaths::resource("sounds/timer3.wav"), kVolume);
}

// The indices have a gap: 5 and 6 are rejected like any number out of range.
bool SndManager::isPlayerIndex(int index) {
    switch (index) {
        case SND_FOCUS:
        case SND_TIMER:
        case SND_STB1:
        case SND_STB2:
        case SND_STB3:
        case SND_BIFF:
            return true;
        default:
            return false;
    }
}

SndManagerPlayer* SndManager::playerWithList(int index) {
    if (!isPlayerIndex(index)) {
        MX_TRACE_FAILED();
        return nullptr;
    }
    if (index == SND_FOCUS) return sndFocus_.get();
    if (index == SND_TIMER) return sndTimer_.get();
    return nullptr;  // slots that never hold a sound
}

void SndManager::playSoundWithList(int index, bool restart) {
    // Handled before the setting is read, and before playerWithList, which would trace this index
    // as a failure.
    if (index == SND_SYSTEM) {
        if (playSystemSound_) playSystemSound_(kSystemSoundId);
        return;
    }
    if (!settings_.sndOnOff()) return;
    SndManagerPlayer* player = playerWithList(index);
    if (!player) return;
    // A playing sound ignores play(), so the rewind is what makes it start again.
    if (restart) player->rewind();
    player->play();
}

void SndManager::pauseWithList(int index) {
    if (SndManagerPlayer* player = playerWithList(index)) player->pause();
}

void SndManager::prepareSndWithList(int index) {
    if (SndManagerPlayer* player = playerWithList(index)) player->prepareToPlay();
}
