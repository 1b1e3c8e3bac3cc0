#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "foundation/SndManagerPlayer.h"

class MXProperty;

// Sound indices.
enum SndListId {
    SND_FOCUS = 0,
    SND_TIMER = 1,
    SND_STB1 = 2,
    SND_STB2 = 3,
    SND_STB3 = 4,
    SND_BIFF = 7,
    SND_SYSTEM = 8,  // the system's own alert sound, which ignores the sound setting
};

// The capture view's interface sounds: preloaded players by index, quiet while the sound
// setting is off.
class SndManager {
public:
    using PlayerFactory = std::function<std::unique_ptr<SndManagerPlayer>(const QString& path, float volume)>;
    using SystemSoundPlayer = std::function<void(int soundId)>;

    static constexpr float kVolume = 0.6f;
    static constexpr int kSystemSoundId = 1004;

    static SndManager& sharedManager();

    // Loads "focus" and "timer3" from the resources' sounds folder; a missing file leaves its
    // index silent.
    SndManager(MXProperty& settings, PlayerFactory makePlayer, SystemSoundPlayer playSystemSound);

    void playSoundWithList(int index, bool restart);
    void pauseWithList(int index);
    void prepareSndWithList(int index);
    // The player behind 0, 1, 2, 3, 4 and 7 (null for the empty ones); other indices trace.
    SndManagerPlayer* playerWithList(int index);

private:
    static bool isPlayerIndex(int index);

    MXProperty& settings_;
    SystemSoundPlayer playSystemSound_;
    std::unique_ptr<SndManagerPlayer> sndFocus_;
    std::unique_ptr<SndManagerPlayer> sndTimer_;
};
