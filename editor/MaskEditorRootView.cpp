/*
 * Calls the touch handler, if set, then gives the base view the touch.
 */
#include "editor/MaskEditorRootView.h"

void MaskEditorRootView::touchesBegan(const platform::Touches& touches) {
    if (touchHandler_) touchHandler_();
    View::touchesBegan(touches);
}
