/*
 * Drives a shared overlay whose percentage climbs one step per clock tick. Setting a target starts
 * the timer; each tick advances the count, redraws, and stops the timer once the target is
 * reached. Dismissals asked for before 100 wait in a list that the tick reaching 100 empties. The
 * container holds all the other views, so its guarded pointer tells whether their plain pointers
 * may still be used.
 */
#include "ui/QSProgressBar.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "foundation/QSDeviceInfo.h"
#include "platform/MainQueue.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "platform/view/Window.h"
#include "ui/QSAnimation.h"
#include "ui/QSLabel.h"

using platform::BundleImages;
using platform::Image;
using platform::ImageView;
using platform::View;

namespace {

constexpr double kThirdSize = 0.33;

// An image's size at a third, each side cut to whole points.
QSizeF thirdSize(const Image& image) {
    const QSizeF size = image.size() * kThirdSize;
    return QSizeF(std::floor(size.width()), std::floor(size.height()));
}

ImageView* imageViewIn(View* parent, const QRectF& frame, const Image& image) {
    auto* view = new ImageView(frame);
    view->setImage(image);
    parent->addSubview(view);
    return view;
}

QString percentText(int percent) { return QString::asprintf("%d %%", percent); }

}  // namespace

QSProgressBar& QSProgressBar::sharedInstance() {
    static std::once_flag once;
    static QSProgressBar* instance = nullptr;
    std::call_once(once, [] { instance = new QSProgressBar(); });  // kept for the life of the process
    return *instance;
}

QSProgressBar::QSProgressBar() {
    initViews();
    setCurrentProgress(kLowestTarget);
}

void QSProgressBar::initViews() {
    _pTimer = 0;
    _currentProgress = kLowestTarget;
    _targetProgress = kLowestTarget;
    totalEstimatedTime_ = kDefaultEstimatedTime;

    const QRectF window = QSDeviceInfo::sharedInstance().getWinFrame();
    _pContainer = new View(window);
    _pContainer->setBackgroundColor(QColor(0, 0, 0, int(std::lround(255 * kDimAlpha))));

    const Image base = BundleImages::named("progress_base.png");
    barView_ = new View(QRectF(QPointF(0, 0), thirdSize(base)));
    barView_->setBackgroundColor(Qt::transparent);
    _pContainer->addSubview(barView_);
    barView_->setCenter(window.center());
    imageViewIn(barView_, QRectF(QPointF(0, 0), thirdSize(base)), base);

    const Image leftCap = BundleImages::named("progress_l.png");
    const QRectF cap = imageViewIn(barView_, QRectF(QPointF(0, 0), thirdSize(leftCap)), leftCap)->frame();
    // The fill runs between the two caps: a base 200 points wide with caps of 10 leaves 180.
    _barSize = QSizeF(std::floor(barView_->bounds().width() - 2 * cap.width()), std::floor(cap.height()));

    _pBar = new View(QRectF(QPointF(cap.x() + cap.width() - 1, cap.y()), _barSize));
    _pBar->setBackgroundColor(Qt::transparent);
    // The middle image keeps its full width inside this view, so narrowing the view cuts the image
    // off instead of squeezing it.
    _pBar->setClipsToBounds(true);
    barView_->addSubview(_pBar);
    imageViewIn(_pBar, QRectF(QPointF(0, 0), _barSize), BundleImages::named("progress_m.png"));

    const QRectF bar = _pBar->frame();
    _pTail = imageViewIn(barView_, QRectF(bar.x() + bar.width(), bar.y(), cap.width() + 1, cap.height()),
                         BundleImages::named("progress_r.png"));

    // A child of the tail, so the percentage travels with the bar's end; from -45 with width 50,
    // its right edge lies 5 points into the tail.
    _pLabel = new QSLabel(QRectF(-45, 0, 50, bar.height()));
    _pLabel->setText(percentText(_currentProgress));
    _pLabel->setFont(platform::Font("DINEngschriftStd", 12));
    _pLabel->setTextAlignment(Qt::AlignRight);
    _pLabel->setTextColor(Qt::black);
    _pLabel->setNumberOfLines(1);
    _pTail->addSubview(_pLabel);

    _pDisription = new QSLabel(QRectF(bar.x(), -40, 200, 30));
    _pDisription->setText(QStringLiteral("Processing..."));
    _pDisription->setFont(platform::Font("DINEngschriftStd", 16));
    _pDisription->setTextAlignment(Qt::AlignLeft);
    _pDisription->setTextColor(Qt::white);
    _pDisription->setNumberOfLines(1);
    barView_->addSubview(_pDisription);
}

void QSProgressBar::ensureViews() {
    // A window that went away while showing the overlay took its views with it.
    if (_pContainer) return;
    // initViews puts the percentage back to 3, so the value is carried across the rebuild.
    const int current = _currentProgress;
    initViews();
    _currentProgress = current;
}

// Stops the timer before initViews, which merely zeroes the id and would leave a pending tick that
// nothing could cancel. Waiting completions are dropped without being called.
void QSProgressBar::resetForTesting() {
    stopTimer();
    waitingDismissals_.clear();
    delete _pContainer.data();
    totalEstimatedTime_ = kDefaultEstimatedTime;
    initViews();
    setCurrentProgress(kLowestTarget);
}

// Starts no timer of its own; setting a target or dismissing does that. Without a key window the
// views are prepared but not attached.
void QSProgressBar::showProgress() {
    ensureViews();
    _currentProgress = 0;
    _targetProgress = 0;
    // Drawn at once, so that the last run's full bar does not flash up for a tick.
    redraw();
    if (platform::Window* key = platform::Window::keyWindow()) key->view()->addSubview(_pContainer);
    QSAnimation::animationPopWithBounce(barView_);
}

// Cuts to whole points, then raises an odd result by one: 33 percent of 180 is 59.4, cut to 59,
// giving 60.
int QSProgressBar::filledWidth(double barWidth, int percent) {
    int width = int(barWidth * percent / 100);
    if (width % 2 != 0) ++width;
    return width;
}

// Clamps the target, so 0 becomes 3 and 150 becomes 100, and begins a fresh tick interval even
// when the timer was already running.
void QSProgressBar::setCurrentProgress(int percent, Completion) {
    _targetProgress = std::min(100, std::max(kLowestTarget, percent));
    startTimer();
}

void QSProgressBar::startTimer() {
    // Cancelling first keeps a single chain of ticks; two chains would double the pace.
    stopTimer();
    scheduleTick();
}

void QSProgressBar::scheduleTick() {
    _pTimer = platform::Clock::shared().schedule(totalEstimatedTime_ / 100, [this] {
        _pTimer = 0;
        // The next tick is scheduled before the update because updateProgress may call stopTimer,
        // which can cancel only a tick that already exists. In the other order the ticks would go
        // on past the target.
        scheduleTick();
        updateProgress();
    });
}

void QSProgressBar::stopTimer() {
    if (_pTimer) platform::Clock::shared().cancel(_pTimer);
    _pTimer = 0;
}

void QSProgressBar::redraw() {
    // The bar, tail and label are plain pointers to views that die with the container.
    if (!_pContainer) return;
    const int current = _currentProgress;
    const int width = filledWidth(_barSize.width(), current);
    QRectF bar = _pBar->frame();
    bar.setWidth(width);
    _pBar->setFrame(bar);
    QRectF tail = _pTail->frame();
    // One point of overlap keeps the tail joined to the fill.
    tail.moveLeft(bar.x() + width - 1);
    _pTail->setFrame(tail);
    _pLabel->setText(percentText(current));
}

void QSProgressBar::updateProgress() {
    const int current = std::min(_currentProgress.load() + 1, 100);
    _currentProgress = current;
    redraw();
    if (current >= 100 || current >= _targetProgress) stopTimer();
    if (current >= 100 && !waitingDismissals_.empty()) {
        std::vector<Completion> waiting;
        // Swapped out first, because a completion called inside the loop may show the overlay
        // again and queue another dismissal, which must not change the vector being walked.
        waiting.swap(waitingDismissals_);
        for (Completion& completion : waiting) bounceOut(std::move(completion));
    }
}

// Ignored while the container is gone; rebuilt views start with "Processing..." again.
void QSProgressBar::setDiscription(const QString& text) {
    if (_pContainer) _pDisription->setText(text);
}

// A tick lasts a hundredth of this, so 10 seconds gives 0.1 s per percent. The restart is needed
// because a tick already scheduled keeps its old delay.
void QSProgressBar::set_totalEstimatedTime(double seconds) {
    totalEstimatedTime_ = seconds;
    startTimer();
}

// Moves itself to the main thread when called elsewhere, then either bounces out at once or waits
// for 100. At 40 with a target of 60, the target becomes 100 and the completion waits 60 more
// ticks, 3 seconds at the default pace, plus the bounce.
void QSProgressBar::dismissProgress(Completion completion) {
    if (!platform::MainQueue::isMainThread()) {
        platform::MainQueue::post([this, completion = std::move(completion)]() mutable {
            dismissProgress(std::move(completion));
        });
        return;
    }
    if (_currentProgress >= 100) {
        bounceOut(std::move(completion));
        return;
    }
    // Waiting for 100 needs a target of 100; a lower one would never get there.
    if (_targetProgress < 100) setCurrentProgress(100);
    waitingDismissals_.push_back(std::move(completion));
}

// Still calls the completion when the container is gone, so a caller is not left waiting. The
// guarded copy covers a container destroyed during the animation.
void QSProgressBar::bounceOut(Completion completion) {
    QPointer<View> container = _pContainer;
    if (!container) {
        if (completion) completion();
        return;
    }
    QSAnimation::animationDismissWithBounce(barView_, [container, completion = std::move(completion)] {
        if (container) container->removeFromSuperview();
        if (completion) completion();
    });
}
