/*
 * Runs the make flow by holding two child controllers in two screen-sized containers and sliding
 * the containers vertically. Fresh shots go from the picker through the job queue to the editor,
 * while a draft is loaded into the editor during set-up. Both ways of leaving the picker meet in
 * dismiss, which waits for the queue and then for the editor before it removes the children, tells
 * the delegate and pops the screen. The queue and the two factories in services_ must be set,
 * whereas the guide, indicator and pop hooks may be empty.
 */
#include "capture/MakeViewController.h"

#include <QPointer>

#include "capture/MakeViewDelegate.h"
#include "capture/MakeViewMaskEditor.h"
#include "capture/PhotoSelectViewController.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/Outlets.h"
#include "platform/view/View.h"

// Only a draft uses the given path and masks; for any other type they are replaced by "instance"
// and null. The mask pointer is stored without copying the buffers, so the caller must keep them
// alive until initViews has handed them to the editor.
MakeViewController::MakeViewController(const QString& layoutName, int type, const QString& dirPath,
                                       unsigned char* const* maskDatas, MakeViewServices services)
    : platform::ViewController(layoutName),
      services_(std::move(services)),
      _eType(type),
      _pDirPath(type == MakeViewTypeDraft ? dirPath : QStringLiteral("instance")),
      _ppMaskDatas(type == MakeViewTypeDraft ? maskDatas : nullptr) {}

MakeViewController::~MakeViewController() = default;

void MakeViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pPhotoSelectContainer", &_pPhotoSelectContainer);
    outlets.bind("_pMaskViewContainer", &_pMaskViewContainer);
}

void MakeViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    initViews();
    initValeus();
}

void MakeViewController::initViews() {
    platform::View* root = view();
    // Set before the size is read, since both containers and the slide distances follow from it.
    root->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());
    const double width = root->bounds().width();
    const double height = root->bounds().height();
    // The layout may already have supplied the containers through bindOutlets; only a missing one
    // is created here.
    if (!_pPhotoSelectContainer) {
        _pPhotoSelectContainer = new platform::View();
        root->addSubview(_pPhotoSelectContainer);
    }
    if (!_pMaskViewContainer) {
        _pMaskViewContainer = new platform::View();
        root->addSubview(_pMaskViewContainer);
    }
    _pPhotoSelectContainer->setFrame(QRectF(0, 0, width, height));
    _pMaskViewContainer->setFrame(QRectF(0, -height, width, height));

    _pMaskViewController = services_.makeMaskEditor();
    // The editor gets its container before its view is first asked for, so the link is there while
    // the view loads.
    _pMaskViewController->set_pSuperViewCont(this);
    _pMaskViewContainer->addSubview(_pMaskViewController->view());
    addChildViewController(_pMaskViewController);

    if (_eType == MakeViewTypeDraft) {
        // Masks first: the layers are prepared from the restored masks.
        const QStringList shotIds = _pMaskViewController->preparePreviewFromPath(_pDirPath);
        _pMaskViewController->setBitMapMaskFroDraft(_ppMaskDatas);
        _pMaskViewController->preparePreview(shotIds);
        // A draft opens with the editor already in place, without the slide; the picker's
        // container stays where it is.
        _pMaskViewContainer->setCenter(QPointF(_pMaskViewContainer->center().x(), height / 2));
        if (services_.stopIndicator) services_.stopIndicator();
    } else if (services_.showGuide) {
        services_.showGuide(kPickerGuideStep);
    }

    // Built after a draft was copied into the instance folder, whose thumbnails it shows.
    _pSelectViewController = services_.makePicker();
    _pSelectViewController->set_pDelegate(this);
    _pPhotoSelectContainer->addSubview(_pSelectViewController->view());
    addChildViewController(_pSelectViewController);
}

void MakeViewController::onNextClicked_PhotoSelectView(const QStringList& shotIds, void*) {
    if (services_.dismissGuide) services_.dismissGuide(true);
    if (services_.queue->isEmptyQueue()) {
        MX_TRACE("PRE-Process Already ended");
        showMaskViewOnThread(shotIds);
        return;
    }
    MX_TRACE("Wait for Queue");
    QPointer<MakeViewController> self(this);
    // The block may run after this call has returned, so it holds its own copy of the ids and a
    // guarded pointer to the controller.
    services_.queue->waitQueue([self, shotIds] {
        MX_TRACE("PRE-Process just ended");
        if (self) self->showMaskViewOnThread(shotIds);
    });
}

void MakeViewController::showMaskViewOnThread(const QStringList& shotIds) {
    // The editor needs at least two shots. With none or one, the picker stays in place and just
    // the indicator is stopped.
    if (shotIds.size() < 2) {
        MX_TRACE_FAILED();
        if (services_.stopIndicator) services_.stopIndicator();
        return;
    }
    _pMaskViewController->preparePreview(shotIds);
    const double height = view()->bounds().height();
    QPointer<MakeViewController> self(this);
    platform::Animator::shared().animate(
        kSlideDuration, 0, {platform::AnimationCurve::EaseInOut, true},
        [&] {
            // With a height of 800, the editor's centre moves from -400 to 400 and the picker's
            // from 400 to 1200, so both travel one full screen downwards.
            _pMaskViewContainer->setCenter(QPointF(_pMaskViewContainer->center().x(), height / 2));
            _pPhotoSelectContainer->setCenter(QPointF(_pPhotoSelectContainer->center().x(), 1.5 * height));
        },
        [self](bool) {
            if (!self) return;
            if (self->services_.stopIndicator) self->services_.stopIndicator();
            // Started after the slide so the two animations do not overlap. The editor pointer is
            // null if removeChildren ran in the meantime.
            if (self->_pMaskViewController) self->_pMaskViewController->showFullSizeImageAnimation();
        });
}

void MakeViewController::onPrevClicked_PhotoSelectView(bool goHome) {
    if (services_.dismissGuide) services_.dismissGuide(true);
    dismiss(goHome);
}

void MakeViewController::onBackToCamera_PhotoSelectView(bool goHome) { dismiss(goHome); }

void MakeViewController::dismiss(bool goHome) {
    // The flag is not reset, so the first request decides goHome and later ones are ignored.
    if (dismissing_) return;
    dismissing_ = true;
    if (services_.startIndicator) services_.startIndicator();
    QPointer<MakeViewController> self(this);
    services_.queue->waitQueue([self, goHome] {
        if (!self) return;
        // The editor's own threads are not queue jobs: the home screen may reset the engine
        // and remove the instance folder only once they are done too.
        if (!self->_pMaskViewController) {
            self->finishDismiss(goHome);
            return;
        }
        self->_pMaskViewController->whenBackgroundWorkDone([self, goHome] {
            if (self) self->finishDismiss(goHome);
        });
    });
}

void MakeViewController::finishDismiss(bool goHome) {
    removeChildren();
    if (delegate_) delegate_->childViewDismissed(goHome);
    // Copied out first because the pop may destroy this controller, after which services_ could no
    // longer be read.
    const auto stopIndicator = services_.stopIndicator;
    if (services_.pop) services_.pop(this, platform::TransitionDirection::FromBottom);
    if (stopIndicator) stopIndicator();
}

void MakeViewController::removeChildren() {
    // A null picker means the children were already removed or not yet built.
    if (!_pSelectViewController) return;
    for (platform::ViewController* child :
         {static_cast<platform::ViewController*>(_pSelectViewController),
          static_cast<platform::ViewController*>(_pMaskViewController)}) {
        if (!child) continue;
        child->view()->removeFromSuperview();
        child->removeFromParentViewController();
        // Deletion is deferred because finishDismiss can be running inside a callback of the
        // editor that is being removed.
        child->deleteLater();
    }
    _pSelectViewController = nullptr;
    _pMaskViewController = nullptr;
}
