// What the foundation layer keeps for the whole process, put back after every test
// (ProcessState). Part of every test binary above the platform's.

#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "tests/support/ProcessState.h"

namespace {

const bool registered = [] {
    testing_support::ProcessState::addRestorer([] {
        QSDeviceInfo::resetTabletAnswerForTesting();  // after the device profile went back
        QSGoogleAnlayticsClient::sharedInstance().resetForTesting();
        MXProperty::reloadSharedForTesting();  // the settings store is empty again
    });
    return true;
}();

}  // namespace
