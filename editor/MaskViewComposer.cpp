/*
 * Builds a composer whose lambdas look up the shared engine when called, so making one does not
 * yet touch it.
 */
#include "editor/MaskViewComposer.h"

#include "engine/MXCore.h"

MaskViewComposer MaskViewComposer::engine() {
    MaskViewComposer composer;
    composer.doProcess = [](const QStringList& paths) { return MXCore::sharedInstance().doProcess(paths); };
    composer.makeFilterThumbnails = [](const platform::Image& sample) {
        MXCore::sharedInstance().makeFilterThumbnails(sample);
    };
    return composer;
}
