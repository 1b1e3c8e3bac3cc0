#pragma once

#include <QUrl>
#include <utility>
#include <functional>
#include <memory>

#include "platform/controller/ViewController.h"

namespace platform {

class ImageView;

// What plays a movie for the player screen: Qt Multimedia in the application, a recording
// stand-in in tests. Frames come back as pictures for the screen to show.
class MoviePlayback {
public:
    // Told once when the movie has played to its end (true) or cannot be played (false, why).
    using Finished = std::function<void(bool reachedEnd, const QString& problem)>;

    virtual ~MoviePlayback() = default;
    virtual void play(const QUrl& url, std::function<void(const QImage& frame)> frameArrived) = 0;
    virtual void stop() = 0;
    void setFinished(Finished finished) { finished_ = std::move(finished); }

protected:
    void reportFinished(bool reachedEnd, const QString& problem) {
        if (Finished once = std::exchange(finished_, {})) once(reachedEnd, problem);
    }

private:
    Finished finished_;
};

// A full-screen screen that plays one movie, from a file or a stream, on black, while it is on
// screen.
class MoviePlayerViewController : public ViewController {
    Q_OBJECT

public:
    enum class ControlStyle { None, Embedded, Fullscreen };
    using PlaybackFactory = std::function<std::unique_ptr<MoviePlayback>()>;

    explicit MoviePlayerViewController(const QUrl& contentURL);
    ~MoviePlayerViewController() override;

    QUrl contentURL() const { return contentURL_; }
    ControlStyle controlStyle() const { return controlStyle_; }
    void setControlStyle(ControlStyle style) { controlStyle_ = style; }
    bool isPlaying() const { return playback_ != nullptr; }
    bool hasReachedEnd() const { return reachedEnd_; }
    int framesShown() const { return framesShown_; }
    ImageView* pictureView() const { return picture_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Shows the player over the given screen, from below when animated.
    void presentFrom(ViewController* presenter, bool animated);

    // Tests give their own playback; null returns to Qt Multimedia.
    static void setPlaybackFactory(PlaybackFactory factory);

    // The alert's text when a movie cannot be played.
    static inline const char* const kCannotPlayTitle = "Movie";
    static inline const char* const kCannotPlayMessage = "The movie cannot be played.";

private:
    static std::unique_ptr<MoviePlayback> makePlayback();
    // At its end the player goes, as a phone's player does; a movie that cannot be played is
    // told to the user first.
    void playbackFinished(bool reachedEnd, const QString& problem);
    void startPlayback();

    QUrl contentURL_;
    ControlStyle controlStyle_ = ControlStyle::Embedded;
    std::unique_ptr<MoviePlayback> playback_;
    ImageView* picture_ = nullptr;
    bool reachedEnd_ = false;
    int framesShown_ = 0;
    bool triedAgain_ = false;
};

}  // namespace platform
