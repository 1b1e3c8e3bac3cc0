/*
 * Runs the bottom panel of promoted apps. Loading the layout binds the content view and the
 * buttons, then each button gets a tag that is its index into the table of promoted apps. A click
 * uses that tag to find the app, reports it to analytics and presents its store page, with this
 * controller as the delegate that closes the sheet again.
 */
#include "guides/MoreAppsViewController.h"

#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "guides/AppStoreSheetPresenter.h"
#include "guides/GuideLayoutClasses.h"
#include "guides/MakerApps.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "ui/QSButton.h"

MoreAppsViewController::MoreAppsViewController()
    : QSGoogleAnlayticsTrackedViewController(QStringLiteral("MoreAppsViewController"), guideLayoutName(QStringLiteral("MoreAppsViewController"))) {}

MoreAppsViewController::~MoreAppsViewController() { MX_TRACE("%s", __func__); }

void MoreAppsViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pContentView", &_pContentView);
    outlets.bindCollection("appButtons", &appButtons_);
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
}

void MoreAppsViewController::viewDidLoad() {
    QSGoogleAnlayticsTrackedViewController::viewDidLoad();
    initViews();
}

void MoreAppsViewController::initViews() {
    view()->setFrame(QSDeviceInfo::sharedInstance().getWinFrame());
    placeContentAtBottom();
    // The tag is the button's position in the layout's collection, so that order must match the
    // order of MakerApps::kPromoted.
    for (size_t tag = 0; tag < appButtons_.size(); ++tag) appButtons_[tag]->setTag(int(tag));
}

void MoreAppsViewController::viewWillAppear(bool animated) {
    QSGoogleAnlayticsTrackedViewController::viewWillAppear(animated);
    // The side-panel container may have given the view the height it reveals.
    placeContentAtBottom();
}

void MoreAppsViewController::placeContentAtBottom() {
    if (!_pContentView) return;
    const double height = view()->bounds().height();
    // Lines up the bottom edges: in a view 480 high, content 100 high is centred at 430. The
    // horizontal place stays as the layout set it.
    _pContentView->setCenter(QPointF(_pContentView->center().x(), height - _pContentView->bounds().height() / 2));
}

void MoreAppsViewController::btnClicked(platform::Control* sender) {
    // Zero is a valid tag here, so a missing sender becomes -1 and is turned away by the range
    // check before the table is indexed.
    const int tag = sender ? sender->tag() : -1;
    if (tag < 0 || tag >= MakerApps::kBottomPanelCount) {
        MX_TRACE_FAILED();
        return;
    }
    const MakerApp& app = MakerApps::kPromoted[tag];
    const bool pad = QSDeviceInfo::isPad();
    QSGoogleAnlaytics::trackEventCategory(QSAnalyticsCategoryMarketing, QString::fromLatin1(app.eventAction));
    presentAppStoreForID(MakerApps::storeIdFor(app, pad), this, QString::fromLatin1(MakerApps::webAddressFor(app, pad)));
}

void MoreAppsViewController::presentAppStoreForID(long long storeId, platform::StoreProductSheetDelegate* delegate,
                                                  const QString& webAddress) {
    AppStoreSheetPresenter::presentAppStoreForID(this, storeId, delegate, webAddress);
}

void MoreAppsViewController::productViewControllerDidFinish(platform::StoreProductSheet*) {
    MX_TRACE("%s", __func__);
    dismissViewController(true);
}
