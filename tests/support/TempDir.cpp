/*
 * Points the process-wide Documents path at a temporary folder and puts the earlier path back
 * before that folder is removed.
 */
#include "tests/support/TempDir.h"

#include "platform/AppPaths.h"

namespace testing_support {

TempDir::TempDir() { dir_.setAutoRemove(true); }

ScopedDocuments::ScopedDocuments() : previous_(platform::AppPaths::documents()) {
    platform::AppPaths::setDocuments(dir_.path());
}

ScopedDocuments::~ScopedDocuments() { platform::AppPaths::setDocuments(previous_); }

}  // namespace testing_support
