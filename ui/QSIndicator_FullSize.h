#pragma once

#include <atomic>

#include <QString>

#include "platform/view/View.h"

class QSIndicator;
class QSLabel;

// The shared busy overlay: dims the whole window, takes every touch and shows the spinner with
// an optional line of text.
class QSIndicator_FullSize : public platform::View {
    Q_OBJECT

public:
    static constexpr double kBackdropAlpha = 0.8;
    static constexpr double kSpinnerSide = 46;

    // The one overlay (made again should its window have taken it down with itself).
    static QSIndicator_FullSize& sharedInstance();

    // Shows the overlay over the key window and starts the spinner.
    void startIndicatorAnimation();
    // From any thread: stops and takes the overlay down on the main thread, if it is running.
    void stopindicatorAnimation();
    // Main thread: stops and hides the spinner, clears the text and takes the overlay down.
    void stopindicator();
    bool isAnimating() const;
    void setText(const QString& text);

    QSIndicator* _pIndicator() const { return indicator_; }
    platform::View* _pBackView() const { return backView_; }
    QSLabel* _pLabel() const { return label_; }

private:
    QSIndicator_FullSize();
    void initialize();

    QSIndicator* indicator_ = nullptr;
    platform::View* backView_ = nullptr;
    QSLabel* label_ = nullptr;
    std::atomic<unsigned> starts_{0};
    std::atomic<bool> stopPending_{false};
};
