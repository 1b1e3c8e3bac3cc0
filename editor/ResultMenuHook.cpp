/*
 * Answers menu requests with a trace line, for screens that have no menu plugged in.
 */
#include "editor/ResultMenuHook.h"

#include "platform/Trace.h"

void ResultMenuHook::showMenu(ResultViewController*, double offset) { MX_TRACE("no result menu (offset %f)", offset); }

void ResultMenuHook::popMenu(bool animated) { MX_TRACE("no result menu to pop (%d)", int(animated)); }
