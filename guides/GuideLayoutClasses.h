#pragma once

#include <QString>

#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"

namespace platform {
class Outlets;
}

// Makes the screens' own view classes known to interface files (with the UI kit's).
void registerGuideLayoutClasses();

// The interface file of a screen for the idiom in use ("_pad" on tablets), classes registered.
QString guideLayoutName(const QString& baseName);

// Loads an interface file whose root view owns it: the root must be the view the outlets bind
// to "view" (root). Null, traced, when the file gives anything else.
template <typename Root>
Root* loadSelfOwnedLayout(const QString& baseName, const platform::Outlets& outlets, Root*& root) {
    platform::View* loaded = platform::LayoutLoader::load(guideLayoutName(baseName), outlets);
    if (!loaded || loaded != root) {
        MX_TRACE_FAILED();
        delete loaded;
        root = nullptr;
        return nullptr;
    }
    return root;
}
