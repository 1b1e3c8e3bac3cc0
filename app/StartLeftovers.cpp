/*
 * Sums what the draft store, the file store and the photo library removed, either directly or as a
 * queued job.
 */
#include "app/StartLeftovers.h"

#include "engine/MXDraftManager.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Trace.h"

int StartLeftovers::removeNow(MXDraftManager& drafts, QSFileManager& files, const QString& photoLibrary) {
    const int removed =
        drafts.removeLeftovers() + files.removeLeftovers() + platform::AtomicFile::removeLeftovers(photoLibrary, false);
    if (removed > 0) MX_TRACE("%d leftovers of interrupted writes removed", removed);
    return removed;
}

void StartLeftovers::removeInBackground() {
    MXThreadQueue::sharedInstance().putQueue(
        [] {
            // The shared stores are looked up when the job runs, not when it is queued, and the
            // count is dropped.
            removeNow(MXDraftManager::sharedManager(), QSFileManager::sharedManager(), platform::AppPaths::photoLibrary());
        },
        [](bool) {});
}
