/*
 * Plays one movie at a time by joining a media player to a video sink and handing the sink's
 * frames to the caller as QImages. The end of the media or an error goes on to reportFinished.
 * Player and sink are made afresh in play and deleted in stop, which also runs on destruction.
 */
#include "platform/movie/QtMoviePlayback.h"

#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/Trace.h"

namespace platform {

QtMoviePlayback::QtMoviePlayback() = default;

QtMoviePlayback::~QtMoviePlayback() { stop(); }

void QtMoviePlayback::play(const QUrl& url, std::function<void(const QImage&)> frameArrived) {
    // A second play first ends the one in progress; otherwise the old player and sink would stay
    // alive as children and go on delivering frames.
    stop();
    player_ = new QMediaPlayer(this);
    sink_ = new QVideoSink(this);
    player_->setVideoSink(sink_);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [frameArrived](const QVideoFrame& frame) {
        if (frameArrived) frameArrived(frame.toImage());
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        reportFinished(false, message);
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) reportFinished(true, {});
        if (status == QMediaPlayer::InvalidMedia) reportFinished(false, QStringLiteral("not a movie"));
    });
    player_->setSource(url);
    player_->play();
}

void QtMoviePlayback::stop() {
    if (player_) player_->stop();
    delete player_;
    delete sink_;
    player_ = nullptr;
    sink_ = nullptr;
}

}  // namespace platform
