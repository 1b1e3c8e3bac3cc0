#pragma once

#include <QPointF>
#include <vector>

#include "platform/Clock.h"
#include "platform/view/View.h"

namespace platform {
class ImageView;
}
class QSDrawView;

// The painting demonstration of the first-use guide: a hand goes round a standing figure's
// outline leaving a red trail, first along the left half, then mirrored back up the right half,
// pauses at the head, clears the trail and starts over, one step every 0.03 s while running.
// Loaded from the interface file "MXMaskGuideView", which holds the figure, the trail
// (_drawView) and the hand (_pGuideHand).
class MXMaskGuideView : public platform::View {
    Q_OBJECT

public:
    static constexpr double kTickSeconds = 0.03;

    explicit MXMaskGuideView(const QRectF& frame = QRectF());
    ~MXMaskGuideView() override;

    // Makes the interface file's classes known to the layout loader.
    static void registerLayoutClasses();
    // The demonstration from its interface file (owned by the caller), or null.
    static MXMaskGuideView* loadFromLayout();

    // Starts (once) or stops the timer; stopping keeps the place and the trail.
    void animateGuide(bool start);
    bool isAnimating() const { return animateTimer_ != 0; }
    // One step of the hand (the timer's action).
    void animatedHand();

    QSDrawView* drawView() const { return drawView_; }
    platform::ImageView* guideHand() const { return guideHand_; }
    void setDrawView(QSDrawView* view) { drawView_ = view; }
    void setGuideHand(platform::ImageView* view) { guideHand_ = view; }
    int pointCount() const { return pointCnt_; }
    bool isReverse() const { return reverse_; }

    void awakeFromLayout() override;

private:
    void initViews();
    void initialMovingArray();
    void startMoveHand();

    QSDrawView* drawView_ = nullptr;
    platform::ImageView* guideHand_ = nullptr;
    platform::Clock::TimerId animateTimer_ = 0;
    std::vector<QPointF> handMovePoints_;
    int pointCnt_ = 0;
    bool reverse_ = false;
};
