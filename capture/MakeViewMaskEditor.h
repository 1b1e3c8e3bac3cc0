#pragma once

#include <QStringList>
#include <functional>

#include "platform/controller/ViewController.h"

class MakeViewController;

// What the make-flow container needs of the mask editor screen, in the order it uses them.
class MakeViewMaskEditor : public platform::ViewController {
    Q_OBJECT

public:
    using platform::ViewController::ViewController;

    virtual void set_pSuperViewCont(MakeViewController* container) = 0;
    // Copies a draft's shots into the instance folder; the ids "1" to "n".
    virtual QStringList preparePreviewFromPath(const QString& draftPath) = 0;
    // The draft's six mask buffers (stay the caller's), restored before the layers are prepared.
    virtual void setBitMapMaskFroDraft(unsigned char* const* masks) = 0;
    virtual void preparePreview(const QStringList& shotIds) = 0;
    virtual void showFullSizeImageAnimation() = 0;
    // Runs the block on the main thread once no thread of the editor or its canvas still
    // touches the engine's buffers or the instance folder.
    virtual void whenBackgroundWorkDone(std::function<void()> block) = 0;
};
