/*
 * Plays one movie by showing each frame that a MoviePlayback delivers in an image view. Playback
 * starts when the view has appeared and is stopped and released when it is about to disappear, so
 * playback_ also tells whether a movie is active. The end or a failure is posted to the main queue
 * and handled in playbackFinished, which retries once, shows an alert or dismisses the screen.
 * Callbacks hold the controller through a QPointer because they may arrive after it is gone.
 */
#include "platform/movie/MoviePlayerViewController.h"

#include "platform/DeviceProfile.h"
#include "platform/Image.h"
#include "platform/LockedValue.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "platform/movie/QtMoviePlayback.h"
#include "platform/view/ImageView.h"
#include "platform/view/View.h"

namespace platform {
namespace {

// One slot serves all players; a factory set here is used from the next playback made, not by one
// already running.
LockedValue<MoviePlayerViewController::PlaybackFactory>& factorySlot() {
    static LockedValue<MoviePlayerViewController::PlaybackFactory> slot;
    return slot;
}

}  // namespace

MoviePlayerViewController::MoviePlayerViewController(const QUrl& contentURL) : contentURL_(contentURL) {}

MoviePlayerViewController::~MoviePlayerViewController() {
    // Covers a controller destroyed while a playback still exists, without viewWillDisappear
    // having released it.
    if (playback_) playback_->stop();
}

void MoviePlayerViewController::setPlaybackFactory(PlaybackFactory factory) {
    factorySlot().set(std::move(factory));
}

std::unique_ptr<MoviePlayback> MoviePlayerViewController::makePlayback() {
    const PlaybackFactory factory = factorySlot().get();
    if (factory) return factory();
    return std::make_unique<QtMoviePlayback>();
}

void MoviePlayerViewController::loadView() {
    const QSizeF size = DeviceProfile::current().screenBounds().size();
    auto* root = new View(QRectF(QPointF(0, 0), size));
    root->setBackgroundColor(Qt::black);
    picture_ = new ImageView(root->bounds());
    picture_->setContentMode(ContentMode::AspectFit);
    picture_->setUserInteractionEnabled(false);
    root->addSubview(picture_);
    setView(root);
}

void MoviePlayerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // A repeated appearance leaves a running movie alone instead of starting it over.
    if (playback_) return;
    startPlayback();
}

void MoviePlayerViewController::startPlayback() {
    playback_ = makePlayback();
    QPointer<MoviePlayerViewController> self(this);
    // The finish handler is set before play, so a failure reported during play itself is not lost.
    playback_->setFinished([self](bool reachedEnd, const QString& problem) {
        // Told from inside the playback's own handler: the player goes on the next turn.
        MainQueue::post([self, reachedEnd, problem] {
            // Tested when the posted call runs, since the controller may be deleted between the
            // report and that turn.
            if (self) self->playbackFinished(reachedEnd, problem);
        });
    });
    playback_->play(contentURL_, [self](const QImage& frame) {
        // Null frames are neither shown nor counted, so framesShown_ counts real pictures, which
        // the retry decision depends on.
        if (!self || !self->picture_ || frame.isNull()) return;
        self->picture_->setImage(Image(frame));
        ++self->framesShown_;
    });
}

void MoviePlayerViewController::playbackFinished(bool reachedEnd, const QString& problem) {
    // A failure after 0 or 1 pictures gets the second try; after 2 or more it goes straight to the
    // alert. With playback_ already released there is no retry, so a screen that has been left
    // does not start playing again.
    reachedEnd_ = reachedEnd;
    // At a first start the media pipeline now and then stops right after its first (preroll)
    // picture ("Internal data stream error") and plays the same file a moment later: one more
    // try before telling the user.
    if (!reachedEnd && framesShown_ <= 1 && !triedAgain_ && playback_) {
        MX_TRACE("movie stopped at its start (%s): trying once more", qPrintable(problem));
        // Not reset anywhere, so one controller retries at most once, even if it appears again
        // later.
        triedAgain_ = true;
        framesShown_ = 0;
        // The old playback is stopped first because startPlayback replaces, and so destroys, the
        // object held in playback_.
        playback_->stop();
        startPlayback();
        return;
    }
    if (!reachedEnd) {
        MX_TRACE("movie cannot be played: %s (%d pictures shown)", qPrintable(problem), framesShown_);
        auto* alert = new AlertController(QString::fromLatin1(kCannotPlayTitle), QString::fromLatin1(kCannotPlayMessage));
        alert->addAction(QStringLiteral("OK"), AlertController::ActionStyle::Cancel, {});
        alert->show();
    }
    // Reached after a normal end and after a final failure alike; a player that nobody presented
    // stays where it is.
    if (presentingViewController()) dismissViewController(true);
}

void MoviePlayerViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (playback_) playback_->stop();
    // With the playback released, isPlaying turns false and a later viewDidAppear starts the movie
    // afresh.
    playback_.reset();
}

void MoviePlayerViewController::presentFrom(ViewController* presenter, bool animated) {
    if (!presenter) {
        MX_TRACE_FAILED();
        return;
    }
    presenter->presentViewController(this, animated);
}

}  // namespace platform
