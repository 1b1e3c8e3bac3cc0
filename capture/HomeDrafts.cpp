#include "capture/HomeDrafts.h"

#include <thread>

#include "capture/MXLoadButton.h"
#include "engine/MXCore.h"
#include "engine/MXDraftManager.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "guides/DraftViewController.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/controller/ViewController.h"
#include "platform/view/View.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"

HomeDrafts::HomeDrafts(platform::ViewController* home, MXLoadButton* loadButton, Views views, OpenDraft openDraft)
    : QObject(home), home_(home), loadButton_(loadButton), views_(std::move(views)), openDraft_(std::move(openDraft)) {}

HomeDrafts::~HomeDrafts() {
    if (_pDraftCont) _pDraftCont->setDelegate(nullptr);
}

void HomeDrafts::buttonAnimationWillStart(QSButton* button) {
    // The growing disc covers the whole screen, the start button included.
    platform::View* holder = button ? button->superview() : nullptr;
    if (holder && holder->superview()) holder->superview()->bringSubviewToFront(holder);
    if (QSDeviceInfo::isPad() && views_.mainView) home_->view()->bringSubviewToFront(views_.mainView);
}

void HomeDrafts::buttonAnimationDidDone(QSButton*) {
    if (_pDraftCont) return;
    auto* browser = new DraftViewController();
    browser->setDelegate(this);
    home_->view()->addSubview(browser->view());
    home_->addChildViewController(browser);
    _pDraftCont = browser;
}

void HomeDrafts::buttonAnimationDismissFinish() {
    if (!QSDeviceInfo::isPad()) return;
    for (platform::View* front : views_.frontViews) {
        if (front && front->superview()) front->superview()->bringSubviewToFront(front);
    }
}

void HomeDrafts::draftViewDismissed() {
    if (loadButton_) loadButton_->backToNormal();
}

void HomeDrafts::draftViewDraftSelected(const QString& draftFolder) {
    // One draft at a time: the engine has room for one picture.
    if (loading_) return;
    loading_ = true;
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    QPointer<HomeDrafts> self(this);
    // The busy overlay keeps everything else off the engine while the thread fills it.
    std::thread([self, draftFolder] {
        const std::optional<QList<QByteArray>> masks =
            loadImageToMXCore(draftFolder, MXDraftManager::sharedManager(), MXCore::sharedInstance());
        platform::MainQueue::post([self, draftFolder, masks] {
            if (!self) return;
            self->loading_ = false;
            if (masks) {
                self->loadMaskView(draftFolder, *masks);
                return;
            }
            // Nothing to make a picture of: back to the home screen as it was.
            MX_TRACE("no shot in draft [%s]", qPrintable(draftFolder));
            QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
            self->closeBrowser();
        });
    }).detach();
}

std::optional<QList<QByteArray>> HomeDrafts::loadImageToMXCore(const QString& draftFolder, MXDraftManager& drafts,
                                                               MXCore& core) {
    // Shot k of the draft goes to slot k - 1 so that it meets its mask k.
    const QStringList shots = drafts.draftShotPaths(draftFolder);
    // Shots of an earlier picture must not join the draft's in the alignment.
    core.reset();
    int loaded = 0;
    for (int slot = 0; slot < shots.size(); ++slot) {
        const std::optional<QByteArray> bytes = QSFileManager::sharedManager().loadData(shots[slot]);
        if (bytes && core.setPreviewImage(*bytes, slot)) ++loaded;
        else MX_TRACE("shot not loaded [%s]", qPrintable(shots[slot]));
    }
    if (loaded == 0) return std::nullopt;
    core.warpPreviewImage();
    return drafts.loadDraftMaskList(draftFolder);
}

void HomeDrafts::loadMaskView(const QString& draftFolder, const QList<QByteArray>& masks) {
    if (openDraft_) openDraft_(draftFolder, masks);
    closeBrowser();
}

void HomeDrafts::closeBrowser() {
    if (loadButton_) loadButton_->backToNormal();
    if (!_pDraftCont) return;
    DraftViewController* browser = _pDraftCont;
    _pDraftCont = nullptr;
    browser->setDelegate(nullptr);
    browser->view()->removeFromSuperview();
    browser->removeFromParentViewController();
    browser->deleteLater();
}
