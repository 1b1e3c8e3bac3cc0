/*
 * Passes the canvas's guide queries and requests straight to an MXStartupGuide, with one shared
 * instance created on first use.
 */
#include "editor/QSMaskStartupGuideHook.h"

#include "guides/MXStartupGuide.h"

QSMaskStartupGuideHook& QSMaskStartupGuideHook::shared() {
    static QSMaskStartupGuideHook hook(MXStartupGuide::sharedInstance());
    return hook;
}

int QSMaskStartupGuideHook::lastGuide() const { return guide_.lastGuide(); }
void QSMaskStartupGuideHook::showGuide(int step) { guide_.showGuide(step); }
