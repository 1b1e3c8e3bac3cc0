/*
 * Builds and drives the navigation stack behind the result screen tests. Time moves only when
 * settle advances the stepped clock, so animations end at a known point. The fixture's controller
 * pointers are plain and go stale once a screen is popped and released.
 */
#include "tests/editor/ResultScreenFixture.h"

#include <QCoreApplication>
#include <QEvent>

#include "engine/MXEditHistroy.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/View.h"
#include "ui/QSButton.h"

namespace testing_support {

void ResultScreenFixture::SetUp() {
    platform::Clock::shared().setStepped(true);
    useProfile("phone5");
}

// Deferred deletes are flushed by hand because no event loop runs here, and this happens before
// the clock returns to real time.
void ResultScreenFixture::TearDown() {
    window.reset();
    navigation = nullptr;
    screen = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The screens of the other suites run on real time.
    platform::Clock::shared().setStepped(false);
}

// The old window goes first, then the profile and the cached tablet answer change, and only then
// is the new window built from them. The edit history is a shared instance, so it is reset too.
// Call this before open, since it discards the current stack.
void ResultScreenFixture::useProfile(const char* name) {
    window.reset();
    platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named(name));
    QSDeviceInfo::resetTabletAnswerForTesting();
    window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
    window->makeKey();
    history().resetValues();
}

MXEditHistroy& ResultScreenFixture::history() { return MXEditHistroy::sharedInstance(); }

ResultViewController* ResultScreenFixture::open(const platform::Image& picture) {
    // The home screen writes into the menu hook's list, so tests see both in one sequence.
    home = new RecordingHome(&menuHook.calls);
    navigation = new platform::NavigationController(home);
    window->setRootViewController(navigation);
    editor = new platform::ViewController();
    navigation->pushViewController(editor, false);
    screen = new ResultViewController(history());
    screen->setGuideRequest([this](int step) { guideSteps.push_back(step); });
    screen->setMenuHook(&menuHook);
    screen->setOriginImage(picture);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
}

// Does not settle, so callers can look at the state straight after the tap.
void ResultScreenFixture::tapOn(platform::View* view) {
    tapAt(view->convertPointTo(view->bounds().center(), window->view()));
}

void ResultScreenFixture::tapAt(const QPointF& windowPoint) {
    platform::TouchSimulator finger(*window);
    finger.tap(windowPoint);
}

void ResultScreenFixture::settle(double seconds) {
    // The clock runs first because finishing animations may let go of objects that the second step
    // then deletes.
    platform::Clock::shared().advance(seconds);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ResultScreenFixture::tapTool(int tag) {
    QSButton* button = tag == ResultViewController::TagFilter   ? screen->pBtnFilter()
                       : tag == ResultViewController::TagAdjust ? screen->pBtnAdjust()
                                                                 : screen->pBtnCrops();
    tapOn(button);
    settle();
}

}  // namespace testing_support
