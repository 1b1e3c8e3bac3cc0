#pragma once

#include <memory>

#include "foundation/SndManagerPlayer.h"

class QSoundEffect;

// A sound on QSoundEffect, which mixes with other audio and is silent (not failing) where no
// audio device exists. It has no pause that keeps the position: pausing stops, and since the
// interface sounds last a fraction of a second, the next play simply starts over.
class SndManagerEffectPlayer : public SndManagerPlayer {
public:
    // Null when the file does not exist.
    static std::unique_ptr<SndManagerPlayer> fromFile(const QString& path, float volume);

    SndManagerEffectPlayer(const QString& path, float volume);
    ~SndManagerEffectPlayer() override;

    void play() override;
    void pause() override;
    void rewind() override;
    void prepareToPlay() override {}
    bool isPlaying() const override;
    float volume() const override;

private:
    std::unique_ptr<QSoundEffect> effect_;
};
