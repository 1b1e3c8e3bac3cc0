/*
 * Shows one guide step at a time on the key window and takes it away again. A request is posted to
 * the main queue, where the previous step's base view is removed, a new one is added and its
 * content filled in. A generation number and a lifetime token let a posted build notice that it
 * was dismissed or that the guide is gone. Steps end through a button, a touch that bounces the
 * pieces out, or a direct dismissal.
 */
#include "guides/MXStartupGuide.h"

#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "guides/MXMaskGuideView.h"
#include "guides/MXStartupGuideSteps.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/view/Window.h"
#include "ui/QSAnimation.h"

namespace {

// These four steps, numbers 5, 6, 8 and 11, go away on a touch anywhere the base view receives it.
bool closesOnTouch(int step) {
    return step == StartupGuideStepShotPicker || step == StartupGuideStepDrawingDemo ||
           step == StartupGuideStepDrawAgain || step == StartupGuideStepResult;
}

bool isStep(int step) { return step >= StartupGuideStepWelcome && step <= StartupGuideStepResult; }

}  // namespace

MXStartupGuide& MXStartupGuide::sharedInstance() {
    static MXStartupGuide instance(MXProperty::sharedInstance());
    return instance;
}

MXStartupGuide::MXStartupGuide(MXProperty& settings, EventSender sendEvent)
    : settings_(settings), sendEvent_(std::move(sendEvent)) {
    if (!sendEvent_) {
        sendEvent_ = [](int category, const QString& action) { QSGoogleAnlaytics::trackEventCategory(category, action); };
    }
    MXMaskGuideView::registerLayoutClasses();
}

MXStartupGuide::~MXStartupGuide() { removeGuideBase(); }

void MXStartupGuide::showGuide(int step) {
    // Recorded before the setting is checked, so lastGuide() reports a request even when the guide
    // is off and nothing is shown.
    lastGuide_ = step;
    if (!settings_.guideOnOff()) return;
    const unsigned generation = generation_;
    platform::MainQueue::post([this, step, generation, alive = std::weak_ptr<int>(lifetime_)] {
        // The token must be tested first: generation_ belongs to this object and may not be read
        // once the guide is destroyed.
        if (alive.expired() || generation != generation_) return;  // gone, or dismissed before it was built
        buildGuide(step);
    });
}

void MXStartupGuide::buildGuide(int step) {
    MXTouchToCloseView* base = prepareGuideView(step);
    if (!base) return;
    if (!isStep(step)) {
        MX_TRACE_FAILED();
        return;
    }
    MXStartupGuideSteps::fill(step, base, *this);
}

MXTouchToCloseView* MXStartupGuide::prepareGuideView(int step) {
    touchToClose_ = false;
    // The old step goes before the window is looked up, so without a key window nothing stays on
    // show and null is returned.
    removeGuideBase();
    platform::Window* window = platform::Window::keyWindow();
    if (!window) {
        MX_TRACE_FAILED();
        return nullptr;
    }
    auto* base = new MXTouchToCloseView(QSDeviceInfo(platform::DeviceProfile::current()).getWinFrame());
    base->setDelegate(this);
    base->setTag(step);
    if (step == StartupGuideStepWelcome) {
        base->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.7));
        base->setUserInteractionEnabled(true);
    } else if (closesOnTouch(step)) {
        // The flag on the view decides whether a touch closes it, while touchToClose_ mirrors it
        // for isTouchToClose().
        base->setTouchToClose(true);
        base->setUserInteractionEnabled(true);
        touchToClose_ = true;
    }
    window->view()->addSubview(base);
    guideBase_ = base;
    return base;
}

void MXStartupGuide::stopDemonstration(MXTouchToCloseView* base) {
    platform::View* demonstration = base->userData();
    // Cleared first, so a second call for the same base finds no demonstration and does nothing.
    base->setUserData(nullptr);
    if (auto* demo = qobject_cast<MXMaskGuideView*>(demonstration)) demo->animateGuide(false);
    if (demonstration) {
        demonstration->removeFromSuperview();
        demonstration->deleteLater();
    }
}

void MXStartupGuide::removeGuideBase() {
    MXTouchToCloseView* base = guideBase_;
    // Forgotten before the teardown, so code reached from it already sees that no step is shown.
    guideBase_ = nullptr;
    if (!base) return;
    stopDemonstration(base);
    base->removeFromSuperview();
    base->deleteLater();  // a button inside it may be the caller
}

void MXStartupGuide::startDemonstration(MXTouchToCloseView* base) {
    // The pointer is compared before it is used: a pop-in that ends after its step was replaced
    // passes an old base, which must not be dereferenced.
    if (!base || base != guideBase_) return;
    if (auto* demo = qobject_cast<MXMaskGuideView*>(base->userData())) demo->animateGuide(true);
}

// The argument is ignored and removal is immediate. Raising the generation makes builds already
// posted drop themselves: one posted at generation 4 finds 5 and returns.
void MXStartupGuide::dismissGuide(bool) {
    ++generation_;
    removeGuideBase();
}

void MXStartupGuide::resetForTesting() {
    dismissGuide(false);
    lastGuide_ = 0;
    touchToClose_ = false;
}

void MXStartupGuide::hiddenGuide(bool hidden) {
    if (guideBase_) guideBase_->setHidden(hidden);
}

void MXStartupGuide::btnOKClicked() {
    removeGuideBase();
    showGuide(StartupGuideStepFirstShot);
    sendEvent_(QSAnalyticsCategoryMarketing, QStringLiteral("startup_guide_go"));
}

void MXStartupGuide::btnGuideSkipClicked() {
    removeGuideBase();
    // With the setting off, later showGuide calls return before posting anything.
    settings_.setProperty(PROPERTY_GUIDE, false);
    sendEvent_(QSAnalyticsCategoryMarketing, QStringLiteral("startup_guide_skip"));
}

void MXStartupGuide::mxtouchViewTouched(MXTouchToCloseView* view) {
    if (!view || !view->touchToClose()) return;
    view->setTouchToClose(false);  // one close per step, however often it is touched
    // The demonstration is removed before the bounce starts, so its timer stops at once and it is
    // not among the pieces that swell and shrink.
    if (view->tag() == StartupGuideStepDrawingDemo || view->tag() == StartupGuideStepDrawAgain) stopDemonstration(view);
    // The step may be dismissed and deleted while the bounce runs; the guarded pointer then turns
    // null and the completion does nothing.
    QPointer<MXTouchToCloseView> closing(view);
    QSAnimation::animationDismissSubviewsWithBounce(view, [this, closing] {
        if (!closing) return;
        // Only the touched step goes: a newer one shown meanwhile stays.
        if (guideBase_ == closing) {
            guideBase_ = nullptr;
            touchToClose_ = false;
        }
        closing->removeFromSuperview();
        closing->deleteLater();
    });
}
