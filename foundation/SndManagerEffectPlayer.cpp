/*
 * Wraps one QSoundEffect whose source is set at construction, so playing needs no further loading
 * call; pausing and rewinding are both a stop.
 */
#include "foundation/SndManagerEffectPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

std::unique_ptr<SndManagerPlayer> SndManagerEffectPlayer::fromFile(const QString& path, float volume) {
    if (!QFileInfo(path).isFile()) return nullptr;
    return std::make_unique<SndManagerEffectPlayer>(path, volume);
}

SndManagerEffectPlayer::SndManagerEffectPlayer(const QString& path, float volume) : effect_(std::make_unique<QSoundEffect>()) {
    effect_->setSource(QUrl::fromLocalFile(path));  // loads in the background: preloaded
    effect_->setVolume(volume);
}

SndManagerEffectPlayer::~SndManagerEffectPlayer() = default;

void SndManagerEffectPlayer::play() {
    // QSoundEffect would start over if played again, so this check is what lets a sound already
    // playing carry on.
    if (effect_->isPlaying()) return;
    effect_->play();
}

void SndManagerEffectPlayer::pause() { effect_->stop(); }

void SndManagerEffectPlayer::rewind() { effect_->stop(); }

bool SndManagerEffectPlayer::isPlaying() const { return effect_->isPlaying(); }

float SndManagerEffectPlayer::volume() const { return effect_->volume(); }
