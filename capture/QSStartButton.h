#pragma once

#include <QPointF>
#include <QSizeF>

#include "ui/QSShadeButton.h"

class QSLabel;

// The big "START" button of the home screen; when the camera opens it shrinks into the
// shutter's place and its icon grows over the shutter.
class QSStartButton : public QSShadeButton {
    Q_OBJECT

public:
    enum State { StateMain = 0, StateCamera = 1, StateIconHidden = 2 };
    // The button's size over the shutter's: 15 of 41 points.
    static constexpr double kCameraScale = 0.36585367;
    static constexpr double kCameraIconScale = 1.5;
    static constexpr double kCameraIconDrop = 15;

    explicit QSStartButton(const QRectF& frame = QRectF());

    // Built from the interface file in place of the base classes' construction.
    void awakeFromLayout() override;
    void setButtonState(int state);
    // The home screen's change of view has finished animating.
    void changeViewAnimationDone();

    int currentState() const { return _eCurState; }
    int previousState() const { return _ePrvState; }
    platform::View* animView() const { return _pAnimView; }
    platform::ImageView* shootImage() const { return _pImgShoot; }
    QSLabel* startLabel() const { return _pLbStart; }
    QPointF mainIconCenter() const { return _ptMainImgCamera; }
    QPointF mainLabelCenter() const { return _ptMainLbStart; }

private:
    void initialize();

    platform::View* _pAnimView = nullptr;
    platform::ImageView* _pImgShoot = nullptr;
    QSLabel* _pLbStart = nullptr;
    QSizeF _szOriginIcon;
    double _fMargin = 5;
    QPointF _ptMainImgCamera, _ptMainLbStart;
    int _eCurState = StateMain;
    int _ePrvState = StateMain;
};
