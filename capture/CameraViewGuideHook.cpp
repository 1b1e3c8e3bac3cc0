/*
 * Passes the capture view's guide requests straight to the shared startup guide, through one
 * stateless hook built on first use and kept until exit.
 */
#include "capture/CameraViewGuideHook.h"

#include "guides/MXStartupGuide.h"

namespace {

class StartupGuideHook : public CameraViewGuideHook {
public:
    void showGuide(int step) override { MXStartupGuide::sharedInstance().showGuide(step); }
    void dismissGuide(bool animated) override { MXStartupGuide::sharedInstance().dismissGuide(animated); }
};

}  // namespace

CameraViewGuideHook& CameraViewGuideHook::startupGuide() {
    static StartupGuideHook hook;
    return hook;
}
