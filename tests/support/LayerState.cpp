// Process-wide state of the layers above the platform, put back after every test (ProcessState).
// Part of every test binary but the platform's.

#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "tests/support/ProcessState.h"

namespace {

const bool registered = [] {
    testing_support::ProcessState::addRestorer([] {
        QSDeviceInfo::resetTabletAnswerForTesting();  // after the device profile went back
        QSGoogleAnlayticsClient::sharedInstance().resetForTesting();
    });
    return true;
}();

}  // namespace
