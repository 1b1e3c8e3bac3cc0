/*
 * Supplies the make flow's container with closures over the application's singletons: job queue,
 * busy overlay, guide and navigation stack. Mask editors come from a process-wide factory kept
 * behind maskEditorFactory; the closure made by standard() consults it at each call. A factory
 * installed after standard() has returned therefore still takes effect.
 */
#include "capture/MakeViewServices.h"

#include "capture/MakeViewMaskPlaceholder.h"
#include "capture/PhotoSelectViewController.h"
#include "foundation/MXThreadQueue.h"
#include "guides/MXStartupGuide.h"
#include "platform/controller/ViewController.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSTransitionController.h"

namespace {

// A function-local static is built on first use, so the factory can be installed during start-up
// whatever the order of static initialisation.
std::function<MakeViewMaskEditor*()>& maskEditorFactory() {
    static std::function<MakeViewMaskEditor*()> factory;
    return factory;
}

}  // namespace

void MakeViewServices::setMaskEditorFactory(std::function<MakeViewMaskEditor*()> factory) {
    maskEditorFactory() = std::move(factory);
}

MakeViewServices MakeViewServices::standard() {
    MakeViewServices services;
    services.queue = &MXThreadQueue::sharedInstance();
    services.startIndicator = [] { QSIndicator_FullSize::sharedInstance().startIndicatorAnimation(); };
    services.stopIndicator = [] { QSIndicator_FullSize::sharedInstance().stopindicatorAnimation(); };
    services.showGuide = [](int step) { MXStartupGuide::sharedInstance().showGuide(step); };
    services.dismissGuide = [](bool animated) { MXStartupGuide::sharedInstance().dismissGuide(animated); };
    services.pop = [](platform::ViewController* screen, platform::TransitionDirection from) {
        QSTransitionController::transitionViewControllerPop(screen->navigationController(), from);
    };
    services.makeMaskEditor = [] {
        // An empty factory selects the placeholder, so passing an empty function to
        // setMaskEditorFactory brings the placeholder back.
        const auto& factory = maskEditorFactory();
        return factory ? factory() : new MakeViewMaskPlaceholder();
    };
    services.makePicker = [] { return new PhotoSelectViewController(); };
    return services;
}
