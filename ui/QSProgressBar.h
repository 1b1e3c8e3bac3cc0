#pragma once

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

#include "platform/Clock.h"

namespace platform {
class View;
}
class QSLabel;

// The shared "Processing..." overlay: a bar and a percentage that advance one percent per tick
// toward a target the caller sets, over a dimmed window.
class QSProgressBar {
public:
    using Completion = std::function<void()>;
    static constexpr int kLowestTarget = 3;
    static constexpr double kDefaultEstimatedTime = 5.0;
    static constexpr double kDimAlpha = 0.7;

    static QSProgressBar& sharedInstance();
    QSProgressBar(const QSProgressBar&) = delete;
    QSProgressBar& operator=(const QSProgressBar&) = delete;

    // Starts from 0 over the key window and pops the bar in.
    void showProgress();
    // Runs toward the percentage (at least 3, at most 100), one step per tick.
    void setCurrentProgress(int percent, Completion unused = {});
    // One tick: one step further, never past 100; stops at the target.
    void updateProgress();
    int getCurrentProgress() const { return _currentProgress.load(); }
    int targetProgress() const { return _targetProgress; }
    void setDiscription(const QString& text);
    double _totalEstimatedTime() const { return totalEstimatedTime_; }
    // Stores the run time from 0 to 100 and restarts the ticks at the new pace.
    void set_totalEstimatedTime(double seconds);
    // Runs up to 100 (raising a lower target first), bounces the bar out, takes the overlay
    // down and then calls the completion.
    void dismissProgress(Completion completion);

    // Tests: takes the overlay down and starts again as the process's first use does.
    void resetForTesting();

    // The filled width of a bar for a percentage: always even.
    static int filledWidth(double barWidth, int percent);

    // The views, for tests.
    platform::View* container() const { return _pContainer; }
    platform::View* barView() const { return barView_; }
    platform::View* filledBar() const { return _pBar; }
    platform::View* tail() const { return _pTail; }
    QSLabel* percentLabel() const { return _pLabel; }
    QSLabel* descriptionLabel() const { return _pDisription; }
    QSizeF barSize() const { return _barSize; }
    bool isTicking() const { return _pTimer != 0; }

private:
    QSProgressBar();
    void initViews();
    void ensureViews();
    void startTimer();
    void stopTimer();
    void scheduleTick();
    void redraw();
    void bounceOut(Completion completion);

    std::atomic<int> _currentProgress{0};
    int _targetProgress = 0;
    double totalEstimatedTime_ = kDefaultEstimatedTime;
    platform::Clock::TimerId _pTimer = 0;
    QPointer<platform::View> _pContainer;
    platform::View* barView_ = nullptr;
    platform::View* _pBar = nullptr;
    platform::View* _pTail = nullptr;
    QSizeF _barSize;
    QSLabel* _pLabel = nullptr;
    QSLabel* _pDisription = nullptr;
    std::vector<Completion> waitingDismissals_;
};
