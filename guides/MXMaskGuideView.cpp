/*
 * Moves a hand along a stored list of points and draws a line segment at each step. A timer that
 * rearms itself calls the step, which advances two points, and a marker in the list switches it
 * from the left half to the mirrored right half. Loading from the interface file attaches the hand
 * and the trail; without them a step still advances but shows nothing.
 */
#include "guides/MXMaskGuideView.h"

#include "guides/MXMaskGuideViewPath.h"
#include "guides/QSDrawView.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/ImageView.h"

MXMaskGuideView::MXMaskGuideView(const QRectF& frame) : platform::View(frame) {
    setUserInteractionEnabled(false);
    initViews();
}

MXMaskGuideView::~MXMaskGuideView() {
    MX_TRACE("~MXMaskGuideView");
    // The timer's callback holds a bare this, so it has to be cancelled before the view is gone.
    animateGuide(false);
}

void MXMaskGuideView::registerLayoutClasses() {
    platform::LayoutLoader::registerClass("MXMaskGuideView", [] { return new MXMaskGuideView(); });
    platform::LayoutLoader::registerClass("QSDrawView", [] { return QSDrawView::fromLayout(); });
}

MXMaskGuideView* MXMaskGuideView::loadFromLayout() {
    registerLayoutClasses();
    MXMaskGuideView* demo = nullptr;
    QSDrawView* trail = nullptr;
    platform::ImageView* hand = nullptr;
    platform::Outlets outlets;
    outlets.bind("_drawView", &trail);
    outlets.bind("_pGuideHand", &hand);
    platform::View* root = platform::LayoutLoader::load("MXMaskGuideView", outlets);
    // A root of another class is deleted here, together with the views loaded under it, so the
    // bound trail and hand must not be used after that.
    demo = dynamic_cast<MXMaskGuideView*>(root);
    if (!demo) {
        MX_TRACE_FAILED();
        delete root;
        return nullptr;
    }
    demo->setDrawView(trail);
    demo->setGuideHand(hand);
    return demo;
}

void MXMaskGuideView::awakeFromLayout() { initViews(); }

void MXMaskGuideView::initViews() {
    pointCnt_ = 0;
    reverse_ = false;
    animateGuide(false);
    // The constructor and awakeFromLayout both come through here; without the clear, the second
    // pass would append the path again and double the count.
    handMovePoints_.clear();
    initialMovingArray();
}

void MXMaskGuideView::initialMovingArray() {
    const std::vector<QPointF>& path = MXMaskGuideViewPath::points();
    handMovePoints_.insert(handMovePoints_.end(), path.begin(), path.end());
}

void MXMaskGuideView::animateGuide(bool start) {
    if (start) {
        if (!animateTimer_) startMoveHand();
        return;
    }
    if (animateTimer_) platform::Clock::shared().cancel(animateTimer_);
    animateTimer_ = 0;
}

void MXMaskGuideView::startMoveHand() {
    animateTimer_ = platform::Clock::shared().schedule(kTickSeconds, [this] {
        // The fired timer's id is dropped and the next one stored before the step runs, so a stop
        // made during the step cancels the pending tick.
        animateTimer_ = 0;
        startMoveHand();  // repeating: the next step is due one tick after this one
        animatedHand();
    });
}

void MXMaskGuideView::animatedHand() {
    const unsigned count = static_cast<unsigned>(handMovePoints_.size());
    unsigned n = static_cast<unsigned>(pointCnt_) + 2;
    pointCnt_ = static_cast<int>(n);
    // With 420 points the last index used is 418; the next step gives 420, which wipes the trail
    // and restarts at 0.
    if (n > count - 2) {
        reverse_ = false;
        n = 0;
        pointCnt_ = 0;
        if (drawView_) drawView_->clear();
    }
    // Looked for on the forward run only: the marker at index 194 costs one tick without movement,
    // and the return begins at 196.
    if (!reverse_ && handMovePoints_[n].x() == -1) {
        reverse_ = true;
        return;
    }
    QPointF from;
    QPointF to;
    if (reverse_) {
        // Reads the second outline backwards: n = 196 goes from point 418 to 417, and n = 418 from
        // 196 to 195, so the marker at 194 is not reached. From n = 388 on, both ends lie in the
        // repeated head points, which holds the hand still for 16 ticks.
        from = MXMaskGuideViewPath::mirrored(handMovePoints_[count + 194 - n]);
        to = MXMaskGuideViewPath::mirrored(handMovePoints_[count + 193 - n]);
    } else {
        from = handMovePoints_[n];
        to = handMovePoints_[n + 1];
    }
    const QPointF hand = MXMaskGuideViewPath::displayPoint(from);
    if (guideHand_) guideHand_->setCenter(hand);
    if (drawView_) drawView_->drawLine(hand, MXMaskGuideViewPath::displayPoint(to));
}
