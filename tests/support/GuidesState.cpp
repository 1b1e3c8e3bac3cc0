// What the guides layer keeps for the whole process, put back after every test
// (ProcessState). Part of the test binaries of the guides and of the layers above them.

#include "guides/MXStartupGuide.h"
#include "tests/support/ProcessState.h"

namespace {

const bool registered = [] {
    testing_support::ProcessState::addRestorer([] { MXStartupGuide::sharedInstance().resetForTesting(); });
    return true;
}();

}  // namespace
