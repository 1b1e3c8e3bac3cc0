/*
 * Answers the mask editor's two reports: going back is only traced, and a composed picture opens a
 * new result screen over the editor. The container is a child of the editor, so editor_ stays
 * valid for as long as reports can come.
 */
#include "app/MakeFlowMaskContainer.h"

#include "app/ResultMenuPanel.h"
#include "editor/MaskViewController.h"
#include "editor/QSMaskView.h"
#include "editor/ResultViewController.h"
#include "platform/Trace.h"
#include "platform/controller/NavigationController.h"
#include "ui/QSTransitionController.h"

MaskViewController* MakeFlowMaskContainer::makeMaskEditor() {
    auto* editor = new MaskViewController();
    // The pointer is not kept because the constructor makes the editor its owner and registers
    // itself there.
    new MakeFlowMaskContainer(editor);
    return editor;
}

MakeFlowMaskContainer::MakeFlowMaskContainer(MaskViewController* editor) : QObject(editor), editor_(editor) {
    editor->setMaskViewContainer(this);
}

void MakeFlowMaskContainer::maskViewBackConfirmed(const QStringList& shotIds) {
    MX_TRACE("back to the picker with %d shots", int(shotIds.size()));
}

void MakeFlowMaskContainer::maskViewComposed(const platform::Image& preview) {
    platform::NavigationController* navigation = editor_->navigationController();
    // Leaves before the result screen is created, which would otherwise have no owner.
    if (!navigation) {
        MX_TRACE_FAILED();
        return;
    }
    auto* result = new ResultViewController();
    result->setOriginImage(preview);
    new ResultMenuPanel(result);
    QSTransitionController::transitionViewControllerPush(navigation, editor_, result,
                                                         platform::TransitionDirection::FromTop);
}
