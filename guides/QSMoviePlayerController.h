/*
 * Fixes the orientation answers for a movie player and passes close requests to an optional
 * delegate. dismissMovie() closes the player itself, whereas closeMovieCallBack() only tells the
 * delegate and leaves the closing to it.
 */
#pragma once

#include <atomic>

#include "platform/movie/MoviePlayerViewController.h"

// Told when the guide movie asks to be closed; optional.
class QSMoviePlayerDelegate {
public:
    virtual ~QSMoviePlayerDelegate() = default;
    // The empty body lets a delegate leave this out.
    virtual void dismissMovie() {}
};

// The guide movie's player: landscape only.
class QSMoviePlayerController : public platform::MoviePlayerViewController {
    Q_OBJECT

public:
    enum InterfaceOrientation {
        OrientationPortrait = 1,
        OrientationPortraitUpsideDown = 2,
        OrientationLandscapeRight = 3,
        OrientationLandscapeLeft = 4,
    };
    // A mask has one bit per orientation value, here 1 << 3 = 8.
    static constexpr unsigned kLandscapeRightMask = 1u << OrientationLandscapeRight;

    explicit QSMoviePlayerController(const QUrl& contentURL) : platform::MoviePlayerViewController(contentURL) {}

    bool shouldAutorotate() const override { return false; }
    bool supportsPortraitOnly() const override { return false; }
    unsigned supportedInterfaceOrientations() const { return kLandscapeRightMask; }
    // Accepts both landscape values, 3 and 4, while the mask above names only the first.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const {
        return orientation == OrientationLandscapeLeft || orientation == OrientationLandscapeRight;
    }

    QSMoviePlayerDelegate* delegate() const { return delegate_.load(); }
    void setDelegate(QSMoviePlayerDelegate* delegate) { delegate_.store(delegate); }

    void dismissMovie() { dismissViewController(true); }
    void closeMovieCallBack() {
        // The pointer is loaded once, so the null test and the call use the same delegate even if
        // setDelegate() runs in between.
        if (QSMoviePlayerDelegate* target = delegate()) target->dismissMovie();
    }

private:
    std::atomic<QSMoviePlayerDelegate*> delegate_{nullptr};
};
