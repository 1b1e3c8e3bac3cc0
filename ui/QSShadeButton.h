#pragma once

#include "ui/QSButton.h"

// A button that darkens while pressed instead of shrinking.
class QSShadeButton : public QSButton {
    Q_OBJECT

public:
    static constexpr double kPressedShade = 0.3;

    explicit QSShadeButton(const QRectF& frame = QRectF());

    platform::View* blackView() const { return _pBlackView; }

    void touchesBegan(const platform::Touches& touches) override;
    void touchesEnded(const platform::Touches& touches) override;
    void touchesCancelled(const platform::Touches& touches) override;

protected:
    // For subclasses built without the shade: their presses do not darken.
    QSShadeButton(const QRectF& frame, SkipInitialize skip) : QSButton(frame, skip) {}
    void layoutSubviews() override;

private:
    void initViews();

    platform::View* _pBlackView = nullptr;
};
