#pragma once

#include <QObject>
#include <QPointer>

#include "platform/movie/MoviePlayerViewController.h"

class QMediaPlayer;
class QVideoSink;

namespace platform {

// Movie playback over Qt Multimedia; frames are read from a video sink. The end of the movie and
// a movie that cannot be played are reported once.
class QtMoviePlayback : public QObject, public MoviePlayback {
    Q_OBJECT

public:
    QtMoviePlayback();
    ~QtMoviePlayback() override;
    void play(const QUrl& url, std::function<void(const QImage& frame)> frameArrived) override;
    void stop() override;

private:
    QMediaPlayer* player_ = nullptr;
    QVideoSink* sink_ = nullptr;
};

}  // namespace platform
