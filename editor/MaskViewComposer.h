#pragma once

#include <QStringList>
#include <functional>

#include "platform/Image.h"

// The engine calls of Next, replaceable so that the editor can be tried without composing.
struct MaskViewComposer {
    std::function<bool(const QStringList& shotPaths)> doProcess;
    std::function<void(const platform::Image& sample)> makeFilterThumbnails;

    static MaskViewComposer engine();
};
