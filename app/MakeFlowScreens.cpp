/*
 * Registers two factories, so the make view and the result menu get a new screen on demand without
 * naming the classes behind it.
 */
#include "app/MakeFlowScreens.h"

#include "app/MakeFlowMaskContainer.h"
#include "capture/MakeViewServices.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskView.h"
#include "share/ResultMenuViewController.h"
#include "share/ShareViewController.h"

void MakeFlowScreens::install() {
    MakeViewServices::setMaskEditorFactory([]() -> MakeViewMaskEditor* { return MakeFlowMaskContainer::makeMaskEditor(); });
    ResultMenuViewController::setShareScreenFactory([] { return new ShareViewController(); });
}
