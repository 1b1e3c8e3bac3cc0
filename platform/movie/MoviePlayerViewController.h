#pragma once

#include <QUrl>
#include <functional>
#include <memory>

#include "platform/controller/ViewController.h"

namespace platform {

class ImageView;

// What plays a movie for the player screen: Qt Multimedia in the application, a recording
// stand-in in tests. Frames come back as pictures for the screen to show.
class MoviePlayback {
public:
    virtual ~MoviePlayback() = default;
    virtual void play(const QUrl& url, std::function<void(const QImage& frame)> frameArrived) = 0;
    virtual void stop() = 0;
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
    ImageView* pictureView() const { return picture_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Shows the player over the given screen, from below when animated.
    void presentFrom(ViewController* presenter, bool animated);

    // Tests give their own playback; null returns to Qt Multimedia.
    static void setPlaybackFactory(PlaybackFactory factory);

private:
    static std::unique_ptr<MoviePlayback> makePlayback();

    QUrl contentURL_;
    ControlStyle controlStyle_ = ControlStyle::Embedded;
    std::unique_ptr<MoviePlayback> playback_;
    ImageView* picture_ = nullptr;
};

}  // namespace platform
