#pragma once

#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "guides/MXTouchToCloseView.h"

class MXProperty;

// First-use guide steps.
enum StartupGuideStep {
    StartupGuideStepWelcome = 0,
    StartupGuideStepFirstShot = 1,
    StartupGuideStepSecondShot = 2,
    StartupGuideStepOneMoreShot = 3,
    StartupGuideStepDoneHint = 4,
    StartupGuideStepShotPicker = 5,
    StartupGuideStepDrawingDemo = 6,
    StartupGuideStepNextPicture = 7,
    StartupGuideStepDrawAgain = 8,
    StartupGuideStepPreviewHint = 9,
    StartupGuideStepAfterPreview = 10,
    StartupGuideStepResult = 11,
};

// The first-use guide: on the screens' request it shows one numbered step at a time over the
// key window, while the guide setting is on. SKIP turns the setting off, and so does the last
// step. Requests may come from any thread; the step is built on the main queue.
class MXStartupGuide : public MXTouchViewDelegate {
public:
    using EventSender = std::function<void(int category, const QString& action)>;

    static MXStartupGuide& sharedInstance();

    explicit MXStartupGuide(MXProperty& settings, EventSender sendEvent = {});
    ~MXStartupGuide() override;

    void showGuide(int step);
    // Takes the current step off the window at once (and any step still being built).
    void dismissGuide(bool animated);
    void hiddenGuide(bool hidden);
    int lastGuide() const { return lastGuide_; }
    // Tests: no step shown and none shown before, as at the start of a new process.
    void resetForTesting();

    void btnOKClicked();
    void btnGuideSkipClicked();
    void mxtouchViewTouched(MXTouchToCloseView* view) override;

    MXTouchToCloseView* currentGuideView() const { return guideBase_; }
    bool isTouchToClose() const { return touchToClose_; }
    MXProperty& settings() { return settings_; }
    // Starts a step's demonstration once its pop-in is over, if the step is still shown.
    void startDemonstration(MXTouchToCloseView* base);

private:
    void buildGuide(int step);
    MXTouchToCloseView* prepareGuideView(int step);
    void removeGuideBase();
    static void stopDemonstration(MXTouchToCloseView* base);

    MXProperty& settings_;
    EventSender sendEvent_;
    std::atomic<int> lastGuide_{0};
    std::atomic<unsigned> generation_{0};
    QPointer<MXTouchToCloseView> guideBase_;
    bool touchToClose_ = false;
    // Builds posted to the main queue check it, so a guide that is gone builds nothing.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
