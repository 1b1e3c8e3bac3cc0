#pragma once

#include <QPointF>
#include <QSizeF>
#include <array>

#include "platform/view/View.h"

namespace platform {
class ImageView;
}

// The busy spinner: three coloured bars crawling, one step every 0.4 s, along a figure-eight
// over the seven segments of a digital "8". Each bar keeps its step number in its tag.
class QSIndicator : public platform::View {
    Q_OBJECT

public:
    static constexpr double kStepDuration = 0.2;
    static constexpr double kStepPause = 0.2;
    static inline const char* const kStepKey = "rotate";

    explicit QSIndicator(const QRectF& frame = QRectF());

    void startAnimating();
    void stopAnimatingWithHidden(bool hide);
    bool isAnimating() const { return _bAnimate; }
    // Stops the first spinner among the view's subviews (without hiding it) and takes the view
    // out of its superview; the caller keeps the view.
    static void removeIndicatorWithParentView(platform::View* view);

    // Red at P0 upright, blue at P3 lying, green at P6 upright: three consecutive steps.
    void resetPosition();

    platform::ImageView* redBar() const { return _pR; }
    platform::ImageView* greenBar() const { return _pG; }
    platform::ImageView* blueBar() const { return _pB; }
    // Centre of segment position 0 to 6.
    QPointF centerPoint(int position) const { return _centerPoints[size_t(position)]; }

private:
    void initViews();
    void startAnimatingInMainThread();
    void animateView(platform::ImageView* bar, unsigned generation);
    platform::ImageView* makeBar(const char* imageName);

    bool _bAnimate = false;
    QSizeF _size;
    platform::ImageView* _pR = nullptr;
    platform::ImageView* _pG = nullptr;
    platform::ImageView* _pB = nullptr;
    std::array<QPointF, 7> _centerPoints;
    // Steps requested by an earlier run are dropped when a new run starts.
    unsigned generation_ = 0;
};
