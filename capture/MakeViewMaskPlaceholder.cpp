/*
 * Fills the mask editor's place with a label listing the shot ids and a Back button that slides
 * the picker into view again. It opens no drafts and ignores mask buffers, so it has no work of
 * its own to wait for.
 */
#include "capture/MakeViewMaskPlaceholder.h"

#include <QPointer>

#include "capture/MakeViewController.h"
#include "capture/PhotoSelectViewController.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"

MakeViewMaskPlaceholder::MakeViewMaskPlaceholder() = default;

void MakeViewMaskPlaceholder::viewDidLoad() {
    MakeViewMaskEditor::viewDidLoad();
    platform::View* root = view();
    root->setBackgroundColor(QColor(0x2b, 0x28, 0x25));
    const double width = root->bounds().width();
    // Centred vertically: a root of 320 by 480 gives a label 280 wide whose top is at 220.
    idsLabel_ = new platform::Label(QRectF(20, root->bounds().height() / 2 - 20, width - 40, 40));
    idsLabel_->setTextColor(Qt::white);
    idsLabel_->setTextAlignment(Qt::AlignCenter);
    root->addSubview(idsLabel_);
    auto* back = new platform::Button(QRectF(0, 0, 80, 50));
    back->setTitle(QStringLiteral("Back"));
    back->addAction(platform::TouchUpInside, [this](platform::Control*) { backToPicker(); });
    root->addSubview(back);
}

QStringList MakeViewMaskPlaceholder::preparePreviewFromPath(const QString& draftPath) {
    MX_TRACE("no mask editor to open the draft [%s]", qPrintable(draftPath));
    // MakeViewController passes this empty list on to preparePreview, which leaves the label
    // blank.
    return {};
}

void MakeViewMaskPlaceholder::setBitMapMaskFroDraft(unsigned char* const*) {}

void MakeViewMaskPlaceholder::preparePreview(const QStringList& shotIds) {
    shotIds_ = shotIds;
    // Asking for the view makes viewDidLoad run if it has not yet; without that idsLabel_ would
    // still be null below.
    view();
    idsLabel_->setText(shotIds.join(QStringLiteral(" / ")));
}

void MakeViewMaskPlaceholder::whenBackgroundWorkDone(std::function<void()> block) {
    // Posted rather than called directly, so the block does not run inside the caller's own call.
    platform::MainQueue::post(std::move(block));
}

void MakeViewMaskPlaceholder::backToPicker() {
    if (!container_) return;
    platform::View* mask = container_->pMaskViewContainer();
    platform::View* picker = container_->pPhotoSelectContainer();
    if (!mask || !picker) return;
    const double height = container_->view()->bounds().height();
    QPointer<MakeViewController> container(container_);
    // Copied so that the completion does not depend on this object still existing when the slide
    // ends.
    const QStringList shotIds = shotIds_;
    platform::Animator::shared().animate(
        kSlideDuration, 0, {platform::AnimationCurve::EaseInOut, true},
        [&] {
            // Reverses the slide of showMaskViewOnThread: with a height of 800, the editor's
            // centre returns to -400 and the picker's to 400.
            mask->setCenter(QPointF(mask->center().x(), -height / 2));
            picker->setCenter(QPointF(picker->center().x(), height / 2));
        },
        [container, shotIds](bool) {
            if (container && container->pSelectViewController())
                container->pSelectViewController()->reOrderImagesFromPath(shotIds);
        });
}
