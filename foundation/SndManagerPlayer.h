#pragma once

#include <QString>
#include <memory>

// One preloaded interface sound.
class SndManagerPlayer {
public:
    virtual ~SndManagerPlayer() = default;
    // Starts from the current position; a sound already playing carries on.
    virtual void play() = 0;
    virtual void pause() = 0;
    // Back to the start; the next play begins there.
    virtual void rewind() = 0;
    virtual void prepareToPlay() = 0;
    virtual bool isPlaying() const = 0;
    virtual float volume() const = 0;
};
