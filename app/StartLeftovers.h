#pragma once

#include <QString>

class MXDraftManager;
class QSFileManager;

// What a crash left in the application's folders: temporaries of writes cut short and staging
// folders of draft saves that never finished. Writes and saves under way hold locks the sweep
// respects, so it may run while the application works.
class StartLeftovers {
public:
    // Removes them on the calling thread; how many went.
    static int removeNow(MXDraftManager& drafts, QSFileManager& files, const QString& photoLibrary);
    // At start: the same for the shared stores, as a job off the main thread.
    static void removeInBackground();
};
