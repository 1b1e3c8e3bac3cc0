#pragma once

#include "ui/QSButton.h"

class QSLabel;

// The round "LOAD DRAFT" button: released, it grows until its red disc covers the screen, and
// the home screen opens the drafts browser over it; backToNormal shrinks it again.
class MXLoadButton : public QSButton {
    Q_OBJECT

public:
    static constexpr double kOpenSeconds = 0.4;
    static constexpr double kOpenScalePhone = 10;
    static constexpr double kOpenScalePad = 15;

    explicit MXLoadButton(const QRectF& frame = QRectF());

    void awakeFromLayout() override;
    void backToNormal();

    void touchesBegan(const platform::Touches& touches) override;
    void touchesMoved(const platform::Touches& touches) override;
    void touchesEnded(const platform::Touches& touches) override;
    void touchesCancelled(const platform::Touches& touches) override;

    platform::ImageView* redCircle() const { return _pCircleRed; }
    platform::ImageView* grayCircle() const { return _pCircleGray; }
    platform::View* textView() const { return _pTextView; }

private:
    void initViews();
    void setScale(double scale);

    platform::ImageView* _pCircleRed = nullptr;
    platform::ImageView* _pCircleGray = nullptr;
    platform::View* _pTextView = nullptr;
};
