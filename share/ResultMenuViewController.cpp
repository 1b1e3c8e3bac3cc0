/*
 * Runs the menu beside the finished picture. Button presses arrive through the layout's actions:
 * btnClicked() sorts them by tag, while printing comes in through btnGoOrdana(). Saving and
 * printing use the result picture cached in MXEditHistroy, or ask it for a final one and carry on
 * in a callback. Such callbacks hold the menu by QPointer, because it may be destroyed before they
 * run. The busy overlay is one shared object, started before the slow work and stopped when the
 * answer comes.
 */
#include "share/ResultMenuViewController.h"

#include <QPointer>
#include <memory>

#include "capture/RetakePopupViewController.h"
#include "engine/MXDraftManager.h"
#include "engine/MXEditHistroy.h"
#include "foundation/LocaleManager.h"
#include "foundation/MXProperty.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/controller/AlertController.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/photos/PhotoLibrary.h"
#include "share/FaceBookEngine.h"
#include "platform/controller/NavigationController.h"
#include "platform/controller/SidePanelController.h"
#include "platform/print/PrintOrderComponent.h"
#include "platform/view/View.h"
#include "share/MenuViewDelegate.h"
#include "share/OSDKButtons.h"
#include "share/PrintStyler.h"
#include "share/ShareSettings.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSShadeButton.h"
#include "ui/QSTransitionController.h"

namespace {
// The result screen's top bar, whose menu button stays in view beside the panel.
constexpr double kPhoneBarHeight = 44;
constexpr double kPadBarHeight = 64;


constexpr int kUserExperienceCategory = 2;
constexpr int kRatePromptTextId = 3341;
constexpr int kHomePopupType = 2;

// A static inside the function is built on first use, so the factory can be set even while other
// files' statics are still being initialised.
ResultMenuViewController::ScreenFactory& shareScreenFactory() {
    static ResultMenuViewController::ScreenFactory factory;
    return factory;
}

// Called while the base class's arguments are worked out, so the layout classes are registered
// before the base constructor runs.
QString menuLayoutName() {
    registerQSLayoutClasses();
    return platform::LayoutLoader::nameForIdiom(QStringLiteral("ResultMenuViewController"));
}

}  // namespace

ResultMenuViewController::ResultMenuViewController()
    : QSGoogleAnlayticsTrackedViewController(QStringLiteral("ResultMenuViewController"), menuLayoutName()) {}

ResultMenuViewController::~ResultMenuViewController() { MX_TRACE("%s", __func__); }

void ResultMenuViewController::setShareScreenFactory(ScreenFactory factory) { shareScreenFactory() = std::move(factory); }


void ResultMenuViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind(QStringLiteral("_pBtnHome"), &_pBtnHome);
    outlets.bind(QStringLiteral("_pBtnShare"), &_pBtnShare);
    outlets.bind(QStringLiteral("_pBtnSave"), &_pBtnSave);
    outlets.bind(QStringLiteral("_pBtnSaveDraft"), &_pBtnSaveDraft);
    outlets.bind(QStringLiteral("_pBtnPrint"), &_pBtnPrint);
    outlets.action(QStringLiteral("btnClicked:"), [this](platform::Control* sender) { btnClicked(sender); });
    // Printing has no Tag and no case in btnClicked(), so it needs an action of its own.
    outlets.action(QStringLiteral("btnGoOrdana:"), [this](platform::Control* sender) { btnGoOrdana(sender); });
}

void ResultMenuViewController::viewDidLoad() { initViews(); }

void ResultMenuViewController::initViews() {
    // Has to come before layOutButtons(), which divides the height of these bounds.
    view()->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());
    const std::pair<QSShadeButton*, Tag> tags[] = {
        {_pBtnHome, kTagHome}, {_pBtnShare, kTagShare}, {_pBtnSave, kTagSave}, {_pBtnSaveDraft, kTagSaveDraft}};
    for (const auto& [button, tag] : tags) {
        if (button) button->setTag(tag);
    }
    layOutButtons();
}

// The buttons share the panel's height below the result screen's top bar in equal bands, each as
// wide as the panel beside the strip (the file's left edge and width). The bar's height stays
// clear: a second click on the menu button must not land on a button of the menu.
void ResultMenuViewController::layOutButtons() {
    // The array order is the order from top to bottom; a button that was not bound leaves its band
    // empty.
    QSShadeButton* const order[] = {_pBtnHome, _pBtnShare, _pBtnSave, _pBtnSaveDraft, _pBtnPrint};
    const double top = QSDeviceInfo::isPad() ? kPadBarHeight : kPhoneBarHeight;
    // On a phone with a height of 544 the band is (544 - 44) / 5 = 100. The second button then
    // starts at 44 + 100 + 1 = 145 and is 98 high, which leaves a gap of 2 between neighbours.
    const double band = (view()->bounds().height() - top) / double(std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        QSShadeButton* button = order[i];
        if (!button) continue;
        const QRectF file = button->frame();
        button->setFrame(QRectF(file.left(), top + band * double(i) + 1, file.width(), band - 2));
    }
}

void ResultMenuViewController::btnClicked(platform::Control* sender) {
    // A missing sender becomes -1 because 0 is a real tag, kTagHome.
    switch (sender ? sender->tag() : -1) {
        case kTagHome: goHome(); break;
        case kTagShare: popShareView(); break;
        case kTagSave: saveToCameraRoll(); break;
        case kTagSaveDraft: savdDraft(); break;
        default: MX_TRACE_FAILED(); break;
    }
}

void ResultMenuViewController::popShareView() {
    // Covers both a factory that was not set and one that returns null; either way the menu stays
    // as it is.
    platform::ViewController* share = shareScreenFactory() ? shareScreenFactory()() : nullptr;
    if (!share) {
        MX_TRACE_FAILED();
        return;
    }
    // In the side-panel container the share screen covers the strip of the result screen
    // left in view too, so it is the container's child; alone the menu holds it itself.
    platform::ViewController* host = qobject_cast<platform::SidePanelController*>(parentViewController());
    QSTransitionController::transitionViewControllerAddFrom(host ? host : this, share);
}

void ResultMenuViewController::savdDraft() {
    QSGoogleAnlaytics::trackEventCategory(kUserExperienceCategory, QStringLiteral("save_draft"));
    // Taken before the job is queued, so the delegate is asked on the calling thread and the
    // worker gets a finished image. Without a delegate the preview is a null image.
    const platform::Image preview = delegate_ ? delegate_->getImageForDraftPrevew() : platform::Image();
    // The shots are copied and the masks written off the main thread, under the busy overlay;
    // closing the window meanwhile waits for the job.
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    // Carries savdDraftData()'s answer from the job to its completion. Both lambdas share
    // ownership, so the flag outlives this method and does not depend on the menu.
    auto saved = std::make_shared<bool>(false);
    QPointer<ResultMenuViewController> menu(this);
    MXThreadQueue::sharedInstance().putQueue(
        [preview, saved] { *saved = MXDraftManager::sharedManager().savdDraftData(preview); },
        [menu, saved](bool) {
            // Stopped before the menu is checked, so the overlay goes away even if the menu was
            // destroyed meanwhile.
            QSIndicator_FullSize::sharedInstance().stopindicator();
            if (menu) menu->showSaveDraftComplete(*saved);
        });
}

void ResultMenuViewController::saveToCameraRoll() {
    MXProperty& property = MXProperty::sharedInstance();
    // At 0 the rating prompt takes the place of the save, and the picture is not written on that
    // press. At -1 the count is left alone and saving goes ahead. From 2, two saves lower it to 1
    // and then 0, and the third press shows the prompt.
    const int countdown = property.ratingPopupFrequency();
    if (countdown == 0) {
        showReviewPopup();
        return;
    }
    if (countdown != -1) property.setRatingPopupFrequency(countdown - 1);
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    const platform::Image cached = MXEditHistroy::sharedInstance().resultImage();
    // With a cached result the picture need not be requested again; otherwise the save resumes in
    // the callback below, on the main queue.
    if (!cached.isNull()) {
        writeToPhotoLibrary(cached);
        return;
    }
    QPointer<ResultMenuViewController> menu(this);
    MXEditHistroy::sharedInstance().getFinalImage([menu](const platform::Image& picture) {
        platform::MainQueue::post([menu, picture] {
            if (menu) menu->writeToPhotoLibrary(picture);
        });
    });
}

void ResultMenuViewController::writeToPhotoLibrary(const platform::Image& picture) {
    QPointer<ResultMenuViewController> menu(this);
    // The outcome is moved to the main queue because it ends in an alert and in stopping the
    // overlay.
    platform::PhotoLibrary::save(picture, [menu](const QString& error) {
        platform::MainQueue::post([menu, error] {
            if (menu) menu->imageSavedToPhotosAlbum(error);
        });
    });
}

void ResultMenuViewController::imageSavedToPhotosAlbum(const QString& error) {
    MX_TRACE("%s", __func__);
    // An empty string means success. The error text goes to the trace alone; the user sees the
    // general message of saveFailed().
    if (!error.isEmpty()) {
        MX_TRACE("%s", qPrintable(error));
        saveFailed();
    } else {
        showSaveComplete();
    }
}

void ResultMenuViewController::showNotice(const QString& title, const QString& message, const QString& button) {
    auto* alert = new platform::AlertController(title, message);
    alert->addAction(button, platform::AlertController::ActionStyle::Cancel, {});
    alert->show();
}

void ResultMenuViewController::showSaveComplete() {
    QSIndicator_FullSize::sharedInstance().stopindicator();
    showNotice(QStringLiteral("NOTICE"), QStringLiteral("Save successfully Completed"), QStringLiteral("OK"));
}

// Also used by showOrdanaView() when there is no picture to print.
void ResultMenuViewController::saveFailed() {
    QSIndicator_FullSize::sharedInstance().stopindicator();
    showNotice(QStringLiteral("Notice"),
               QStringLiteral("This app does not have permission or memory space is not enough."),
               QStringLiteral("Ok"));
}

void ResultMenuViewController::showSaveDraftComplete(bool saved) {
    if (saved) {
        showNotice(QStringLiteral("NOTICE"), QStringLiteral("Save Draft successfully Completed"), QStringLiteral("OK"));
    } else {
        showNotice(QStringLiteral("Notice"), QStringLiteral("The draft could not be saved."), QStringLiteral("Ok"));
    }
}

void ResultMenuViewController::showReviewPopup() {
    auto* alert = new platform::AlertController(QStringLiteral("Rate 5 Star!"), LocaleManager::stringByLocale(kRatePromptTextId));
    QPointer<ResultMenuViewController> menu(this);
    // Builds a handler for one button index, so both buttons end in
    // alertViewClickedButtonAtIndex(). An answer given after the menu is gone does nothing.
    const auto answer = [menu](int index) {
        return [menu, index] {
            if (menu) menu->alertViewClickedButtonAtIndex(kRatePromptTag, index);
        };
    };
    alert->addAction(QStringLiteral("Remind me, later"), platform::AlertController::ActionStyle::Cancel, answer(0));
    alert->addAction(QStringLiteral("Rate 5 Star"), platform::AlertController::ActionStyle::Default, answer(1));
    alert->show();
}

void ResultMenuViewController::alertViewClickedButtonAtIndex(int alertTag, int buttonIndex) {
    if (alertTag != kRatePromptTag) return;
    if (buttonIndex == 1) {
        // A leading system version of 7 or more opens the product page, a lower one the review
        // list.
        const bool productPage = FaceBookEngine::leadingVersionNumber(QSDeviceInfo::getSystemVersion()) >= 7;
        platform::DesktopServices::openUrl(productPage ? ShareSettings::storeProductPage()
                                                       : ShareSettings::storeReviewList());
        // Index 1 stores -1 in the countdown property; the other answer stores
        // kRateCountdownRestart, which is 4.
        MXProperty::sharedInstance().setIntProperty(kRateCountdownIndex, -1);
    } else {
        MXProperty::sharedInstance().setIntProperty(kRateCountdownIndex, kRateCountdownRestart);
    }
}

void ResultMenuViewController::goHome() {
    auto* popup = new RetakePopupViewController(kHomePopupType);
    // The menu is the popup's delegate: its left button comes back to onLeftButtonClicked(), which
    // just slides it out, and its right one to onRightButtonClicked(), which leaves.
    popup->set_pDelegate(this);
    popup->slideIn(this);
}

void ResultMenuViewController::onLeftButtonClicked(RetakePopupViewController* popup) { popup->slideOut(); }

void ResultMenuViewController::onRightButtonClicked(RetakePopupViewController* popup) {
    popup->removeAtOnce();
    // Without a delegate there is nowhere to go, so the edit values are kept. With one, they are
    // reset before it is told to move home.
    if (!delegate_) return;
    MXEditHistroy::sharedInstance().resetValues();
    delegate_->menuViewClickedMoveToHome();
}

void ResultMenuViewController::btnGoOrdana(platform::Control*) {
    // Same choice as when saving: a cached result goes straight to printing, otherwise the final
    // picture is awaited under the overlay.
    const platform::Image cached = MXEditHistroy::sharedInstance().resultImage();
    if (!cached.isNull()) {
        showOrdanaView(cached);
        return;
    }
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    QPointer<ResultMenuViewController> menu(this);
    MXEditHistroy::sharedInstance().getFinalImage([menu](const platform::Image& picture) {
        QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
        platform::MainQueue::post([menu, picture] {
            if (menu) menu->showOrdanaView(picture);
        });
    });
}

void ResultMenuViewController::showOrdanaView(const platform::Image& picture) {
    if (picture.isNull()) {
        MX_TRACE("no final picture to print");
        saveFailed();
        return;
    }
    // The button names must be known before the component exists, since it makes its buttons from
    // them.
    registerOSDKButtons();
    // Replaces the component of an earlier order, which is destroyed here; this one lives until
    // the next order or the end of the menu.
    printComponent_ = std::make_unique<platform::PrintOrderComponent>();
    printComponent_->setDelegate(this);
    // Delegate and look are set before start(), so both are in place for whatever the component
    // shows or reports from then on.
    PrintStyler::styleComponent(*printComponent_);
    printComponent_->start(picture);
    printComponent_->setRotationLocked(true);
    presentViewController(printComponent_->navigationController(), true);
}

void ResultMenuViewController::ordanaViewWillShow(platform::PrintOrderComponent* component, const QVariantMap& info) {
    // Here "view" holds the screen's kind as text; in the pop-up call below the same key holds the
    // view object itself.
    const QString kind = info.value(QStringLiteral("view")).toString();
    MX_TRACE("%s", qPrintable(kind));
    if (component) PrintStyler::restyleScreen(*component, kind);
}

void ResultMenuViewController::ordanaViewWillShowPopUp(platform::PrintOrderComponent*, const QVariantMap& info) {
    // A value that is not a View casts to null, which restylePopUp() turns down.
    PrintStyler::restylePopUp(qobject_cast<platform::View*>(info.value(QStringLiteral("view")).value<QObject*>()));
}
