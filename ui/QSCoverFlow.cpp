/*
 * Lays pages out like a book, the turned ones flat and the later ones fanned out beyond -90
 * degrees, and moves one page at a time between the two. A pan or setPage() has initFlip() fix the
 * direction and end angles, then setFlipProgress() places the turning page and its neighbours. An
 * animated move ends in onPageChaged() or, below progress 1, in finishSpringBack(); both lead to
 * refreshView(), which derives the layout from _nCurPage. direction_ is FlipNone between turns,
 * and animating_ shuts out new pans and page requests.
 */
#include "ui/QSCoverFlow.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/gesture/PanGestureRecognizer.h"
#include "ui/QSCoverFlowDelegate.h"
#include "ui/QSCoverFlowItem.h"

using platform::Animator;
using platform::GestureState;
using platform::LayerTransform;

namespace {

constexpr double kFanStep = 5;        // degrees between the pages still to come
constexpr double kStackShift = 5;     // points the turned pages move during a turn
// Past this angle a page shows its back side and, while turning, takes the lower of the two
// turning depths.
constexpr double kOverVertical = -90;

double radians(double degrees) { return degrees * M_PI / 180; }

QColor scaledColour(const QColor& colour, double factor) {
    auto part = [factor](double value) { return std::clamp(value * factor, 0.0, 1.0); };
    return QColor::fromRgbF(part(colour.redF()), part(colour.greenF()), part(colour.blueF()), colour.alphaF());
}

}  // namespace

QSCoverFlow::QSCoverFlow(const QRectF& frame) : platform::View(frame) {
    _pPanRecognizer = new platform::PanGestureRecognizer(
        [this](platform::GestureRecognizer* g) { panned(static_cast<platform::PanGestureRecognizer*>(g)); });
    addGestureRecognizer(_pPanRecognizer);
}

QSCoverFlow::~QSCoverFlow() { removeAllItems(); }

// Deletes the pages, so pointers obtained from items() or getCurrentPageItem() end here. The
// delegate is not told.
void QSCoverFlow::removeAllItems() {
    for (QSCoverFlowItem* item : _pItemList) {
        if (item->isViewLoaded()) item->view()->removeFromSuperview();
        delete item;
    }
    _pItemList.clear();
    angles_.clear();
    _nPageCount = 0;
    _nCurPage = 0;
    direction_ = FlipNone;
    animating_ = false;
}

// The old pages are deleted before the new list is taken, so the list must not contain a page
// already held here.
void QSCoverFlow::setItems(std::vector<QSCoverFlowItem*> items) {
    removeAllItems();
    _pItemList = std::move(items);
    _nPageCount = int(_pItemList.size());
    angles_.assign(_pItemList.size(), 0);
    const QPointF middle = bounds().center();
    for (int i = 0; i < _nPageCount; ++i) {
        platform::View* page = _pItemList[size_t(i)]->view();
        addSubview(page);
        page->setCenter(middle);
        page->setAnchorPoint(QPointF(1, 0.5));
        // Deeper pages are darker; the first page's factor is above one, hence the clamp.
        const double factor = double(_nPageCount + 1 - i) / _nPageCount;
        // The back side is made in viewDidLoad(), hence view() comes first. With four pages the
        // factors are 1.25, 1, 0.75 and 0.5.
        platform::View* back = _pItemList[size_t(i)]->backSideView();
        back->setBackgroundColor(scaledColour(_pCoverBackSideColor, factor));
        back->setHidden(i == 0);
    }
    refreshView();
}

// The next page rests at -100 degrees, the one after it at -105, and so on.
double QSCoverFlow::restAngle(int offsetFromCurrent) const {
    return _fRightDegree - kFanStep * (offsetFromCurrent - 1);
}

// Also records the angle, so pageAngle() gives the target at once even while an animation is still
// heading there.
void QSCoverFlow::placePage(int index, double degrees, double z, double shiftX) {
    QSCoverFlowItem* item = _pItemList[size_t(index)];
    LayerTransform turn = LayerTransform::rotation(radians(degrees), Qt::YAxis, _fPerspective);
    turn.translateX = shiftX;
    item->view()->setLayerTransform(turn);
    item->view()->setZPosition(z);
    item->backSideView()->setHidden(!(degrees < kOverVertical));
    angles_[size_t(index)] = degrees;
}

double QSCoverFlow::pageAngle(int index) const {
    return index >= 0 && index < int(angles_.size()) ? angles_[size_t(index)] : 0;
}

// With five pages and page 1 current, pages 0 and 1 lie flat at depths -5000 and -4000, so the
// later one is on top; page 2 stands at -100 degrees and depth 100000, page 3 at -105 and 90000.
void QSCoverFlow::refreshView() {
    Animator::shared().performWithoutAnimation([this] {
        for (int i = 0; i < _nPageCount; ++i) {
            const int offset = i - _nCurPage;
            if (offset <= 0) {
                placePage(i, 0, (i - _nPageCount) * 1000.0, 0);
            } else {
                placePage(i, restAngle(offset), (_nCurPage - i) * 10000.0 + 110000, 0);
            }
        }
    });
}

QSCoverFlowItem* QSCoverFlow::getCurrentPageItem() const {
    if (_nCurPage < 0 || _nCurPage >= _nPageCount) return nullptr;
    return _pItemList[size_t(_nCurPage)];
}

// A forward turn brings the next page from -100 degrees to 0; a backward turn takes the current
// page from 0 to -100. An empty pager refuses both.
bool QSCoverFlow::initFlip(int direction) {
    const bool forward = direction == FlipForward;
    refused_ = forward ? _nCurPage >= _nPageCount - 1 : _nCurPage <= 0;
    if (refused_ || (direction != FlipForward && direction != FlipBackward)) return false;
    direction_ = direction;
    startAngle_ = forward ? _fRightDegree : 0;
    endAngle_ = forward ? 0 : _fRightDegree;
    progress_ = 0;
    return true;
}

int QSCoverFlow::turningIndex() const { return direction_ == FlipForward ? _nCurPage + 1 : _nCurPage; }

// A part of a turn takes its share of the full time: at 0.5 s per turn, going from 0.6 to 1 takes
// 0.2 s.
double QSCoverFlow::stepDuration(double toProgress) const {
    return _fAnimationSpeed * std::abs(toProgress - progress_);
}

// Without animation the completion is dropped, so a turn dragged to progress 1 still waits for an
// animated move to complete it.
void QSCoverFlow::animateOrSet(bool animate, double duration, const std::function<void()>& changes,
                               std::function<void(bool)> completion) {
    if (!animate) {
        Animator::shared().performWithoutAnimation(changes);
        return;
    }
    Animator::shared().animate(duration, 0, {platform::AnimationCurve::EaseInOut, false}, changes,
                               std::move(completion));
}

void QSCoverFlow::setFlipProgress(double progress, bool animate) {
    if (direction_ == FlipNone) return;
    // Taken before progress_ is overwritten, because stepDuration() measures from the old
    // progress.
    const double duration = stepDuration(progress);
    // Forward at progress 0.25 gives -100 + 0.25 * 100 = -75 degrees, already past the vertical
    // and so at kTurningZ; at 0.05 it is -95 and kTurnedOverZ.
    const double angle = startAngle_ + progress * (endAngle_ - startAngle_);
    const double z = angle < kOverVertical ? kTurnedOverZ : kTurningZ;
    const int turning = turningIndex();
    progress_ = progress;
    animating_ = animate;
    setNextPagesProgress(progress, animate);
    setPrevPagesProgress(progress, animate);
    QPointer<QSCoverFlow> self(this);
    // The changes capture locals by reference and must run before this call returns; the
    // completion runs later, so it copies what it needs and checks that the pager still exists.
    animateOrSet(animate, duration, [&] { placePage(turning, angle, z, 0); },
                 [self, progress](bool) {
                     if (!self) return;
                     if (progress >= 1) {
                         self->onPageChaged();
                     } else {
                         self->finishSpringBack();
                     }
                 });
}

// Closes the fan by one step going forward, leaving out the turning page at offset 1: the page at
// offset 2 goes from -105 to -100, its rest angle once it is next. Backward opens the fan again,
// from offset 1 on.
void QSCoverFlow::setNextPagesProgress(double progress, bool animate) {
    const bool forward = direction_ == FlipForward;
    animateOrSet(animate, stepDuration(progress), [&] {
        for (int i = 0; i < _nPageCount; ++i) {
            const int offset = i - _nCurPage;
            if (offset < (forward ? 2 : 1)) continue;
            const double shift = forward ? kFanStep * progress : -kFanStep * progress;
            placePage(i, restAngle(offset) + shift, (_nCurPage - i) * 10000.0 + 110000, 0);
        }
    });
}

// Slides the flat pages by up to 5 points, left going forward and right going backward, where the
// current page is the one turning and is left out. refreshView() takes the shift back to 0 after
// the turn.
void QSCoverFlow::setPrevPagesProgress(double progress, bool animate) {
    const bool forward = direction_ == FlipForward;
    animateOrSet(animate, stepDuration(progress), [&] {
        for (int i = 0; i < _nPageCount; ++i) {
            if (forward ? i > _nCurPage : i >= _nCurPage) continue;
            const double shift = forward ? -kStackShift * progress : kStackShift * progress;
            placePage(i, 0, (i - _nPageCount) * 1000.0, shift);
        }
    });
}

void QSCoverFlow::finishSpringBack() {
    animating_ = false;
    direction_ = FlipNone;
    progress_ = 0;
    refreshView();
}

void QSCoverFlow::onPageChaged() {
    // Kept because finishSpringBack() resets direction_, and the next turn of a longer run needs
    // it.
    const int direction = direction_;
    _nCurPage += direction == FlipForward ? 1 : -1;
    finishSpringBack();
    // Going from page 0 to 3 starts with 3 remaining; the first two completed turns each start
    // another and the third ends the run.
    if (remainingPages_ > 1) {
        --remainingPages_;
        if (initFlip(direction)) setFlipProgress(1, true);
    } else {
        remainingPages_ = 0;
    }
    // In a longer run the next turn has already been started here, so a setPage() from the
    // delegate is ignored until the last page is reached.
    if (_pDelegate) _pDelegate->onPageChanged(this, _nCurPage);
}

void QSCoverFlow::setPage(int index, bool animated) {
    if (index < 0 || index >= _nPageCount || index == _nCurPage || animating_) return;
    if (!animated) {
        _nCurPage = index;
        refreshView();
        if (_pDelegate) _pDelegate->onPageChanged(this, _nCurPage);
        return;
    }
    const int direction = index > _nCurPage ? FlipForward : FlipBackward;
    remainingPages_ = std::abs(index - _nCurPage);
    if (initFlip(direction)) setFlipProgress(1, true);
}

void QSCoverFlow::goNextPage() { setPage(_nCurPage + 1, true); }

void QSCoverFlow::goPrevPage() { setPage(_nCurPage - 1, true); }

// A pan turns at most one page. The width check also keeps the division below from dividing by
// zero.
void QSCoverFlow::panned(platform::PanGestureRecognizer* pan) {
    if (animating_ || bounds().width() <= 0) return;
    const double dx = pan->translationInView(this).x();
    switch (pan->state()) {
        case GestureState::Began:
        case GestureState::Changed:
            if (direction_ == FlipNone) {
                // The first sideways movement settles the direction, which then holds until the
                // turn ends; leftward is forward.
                if (dx == 0 || !initFlip(dx < 0 ? FlipForward : FlipBackward)) return;
                remainingPages_ = 1;
            }
            setFlipProgress(std::clamp(std::abs(dx) / bounds().width(), 0.0, 1.0), false);
            break;
        case GestureState::Ended:
            // Exactly half way springs back; only more than half completes the turn.
            if (direction_ != FlipNone) setFlipProgress(progress_ > 0.5 ? 1 : 0, true);
            break;
        case GestureState::Cancelled:
            if (direction_ != FlipNone) setFlipProgress(0, true);
            break;
        default:
            break;
    }
}
