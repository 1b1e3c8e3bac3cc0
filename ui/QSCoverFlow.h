#pragma once

#include <QColor>
#include <memory>
#include <vector>

#include "platform/view/View.h"

namespace platform {
class GestureRecognizer;
class PanGestureRecognizer;
}  // namespace platform
class QSCoverFlowDelegate;
class QSCoverFlowItem;

// A stack of pages turned like the leaves of a book about their right edge, by a horizontal
// pan or on request. The page on top lies flat at 0 degrees; the pages still to come stand
// turned away, fanned out from -100 degrees.
class QSCoverFlow : public platform::View {
    Q_OBJECT

public:
    enum FlipDirection { FlipNone = 0, FlipForward = 1, FlipBackward = 2 };
    static constexpr double kTurningZ = 300000;
    static constexpr double kTurnedOverZ = 200000;

    explicit QSCoverFlow(const QRectF& frame = QRectF());
    ~QSCoverFlow() override;

    // Takes the pages (owned from now on) and shows the first on top.
    void setItems(std::vector<QSCoverFlowItem*> items);
    void removeAllItems();
    // Turns page by page to the index; out of range and the current page are ignored.
    void setPage(int index, bool animated);
    void goNextPage();
    void goPrevPage();
    void refreshView();
    QSCoverFlowItem* getCurrentPageItem() const;
    // Sets up a turn; false (and nothing changes) on the last page forward or the first backward.
    bool initFlip(int direction);
    // Places the turning page and the pages around it for a progress of the turn from 0 to 1;
    // an animated move that reaches 1 completes the turn.
    void setFlipProgress(double progress, bool animate);
    void setNextPagesProgress(double progress, bool animate);
    void setPrevPagesProgress(double progress, bool animate);
    void onPageChaged();
    void panned(platform::PanGestureRecognizer* pan);

    int currentPage() const { return _nCurPage; }
    int pageCount() const { return _nPageCount; }
    bool isFlipAnimating() const { return animating_; }
    double animationSpeed() const { return _fAnimationSpeed; }
    void setAnimationSpeed(double seconds) { _fAnimationSpeed = seconds; }
    double translateZ() const { return _fTranslateZ; }
    double perspective() const { return _fPerspective; }
    double rightDegree() const { return _fRightDegree; }
    QColor coverBackSideColor() const { return _pCoverBackSideColor; }
    QSCoverFlowDelegate* delegate() const { return _pDelegate; }
    void setDelegate(QSCoverFlowDelegate* delegate) { _pDelegate = delegate; }
    const std::vector<QSCoverFlowItem*>& items() const { return _pItemList; }
    // The angle in degrees a page stands at now (model value).
    double pageAngle(int index) const;

private:
    double restAngle(int offsetFromCurrent) const;
    int turningIndex() const;
    void placePage(int index, double degrees, double z, double shiftX);
    void animateOrSet(bool animate, double duration, const std::function<void()>& changes,
                      std::function<void(bool)> completion = {});
    double stepDuration(double toProgress) const;
    void finishSpringBack();

    std::vector<QSCoverFlowItem*> _pItemList;
    int _nCurPage = 0;
    int _nPageCount = 0;
    double _fAnimationSpeed = 0.5;
    double _fTranslateZ = 60;
    double _fPerspective = 500;
    double _fRightDegree = -100;
    QColor _pCoverBackSideColor = QColor::fromRgbF(70 / 255.0, 66 / 255.0, 61 / 255.0, 1.0);
    platform::PanGestureRecognizer* _pPanRecognizer = nullptr;
    QSCoverFlowDelegate* _pDelegate = nullptr;

    double startAngle_ = 0, endAngle_ = 0, progress_ = 0;
    int direction_ = FlipNone;
    bool refused_ = false;
    int remainingPages_ = 0;
    bool animating_ = false;
    std::vector<double> angles_;
};
