#pragma once

#include <QString>

// What the drafts browser tells the screen that opened it.
class DraftViewDelegate {
public:
    virtual ~DraftViewDelegate() = default;
    // A thumbnail was tapped outside edit mode: the draft folder to open.
    virtual void draftViewDraftSelected(const QString& dirPath) = 0;
    // The browser slid out; it removes itself right after this call.
    virtual void draftViewDismissed() = 0;
};
