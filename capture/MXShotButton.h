#pragma once

#include "platform/view/Button.h"

class QSButton;
class QSLabel;

// The round shutter of the capture view. Its face shows the shooting mode, or "STOP" while a
// self-timer counts down; it shrinks while pressed.
class MXShotButton : public platform::Button {
    Q_OBJECT

public:
    static constexpr double kPressedScale = 0.8;
    static constexpr double kDisabledAlpha = 0.3;

    explicit MXShotButton(const QRectF& frame = QRectF());

    // 0 shoot face (reset), 1 shoot face, 2 timer face, 3 "STOP", 4 icon again, 5 disabled.
    void setShotButton(int state);

    void awakeFromLayout() override;
    void touchesBegan(const platform::Touches& touches) override;
    void touchesEnded(const platform::Touches& touches) override;
    void touchesCancelled(const platform::Touches& touches) override;

    QSButton* centerButton() const { return _pBtnCenter; }
    QSLabel* stopLabel() const { return _pLbCenter; }

private:
    void initViews();
    void showShootFace(bool animated);
    // Shrinks the whole button to almost nothing, swaps the face at the smallest point and grows back.
    void swapFace(bool showStop);
    void animateScale(double scale);

    QSButton* _pBtnCenter = nullptr;
    QSLabel* _pLbCenter = nullptr;
};
