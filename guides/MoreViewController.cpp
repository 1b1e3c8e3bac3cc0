/*
 * Runs the side panel, where one click handler serves all the buttons. bindOutlets() connects the
 * layout's views, and initViews() then sizes the scroll area and gives the buttons the tags that
 * btnClicked() and buttonWithTag() go by. Clicks lead to a web page, a service's own program, the
 * mail composer or a store sheet; movie requests and the stream finder's answers are handed to the
 * movie presenter. The controller is its own delegate for mail and store sheets and dismisses them
 * when they report back.
 */
#include "guides/MoreViewController.h"

#include <QUrl>

#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "guides/AppStoreSheetPresenter.h"
#include "guides/GuideLayoutClasses.h"
#include "guides/MakerApps.h"
#include "guides/MakerPages.h"
#include "platform/Trace.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/view/ScrollView.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"

namespace {

void track(const char* action) { QSGoogleAnlaytics::trackEventCategory(QSAnalyticsCategoryMarketing, action); }

bool openAddress(const QString& address) { return platform::DesktopServices::openUrl(QUrl(address)); }

}  // namespace

MoreViewController::MoreViewController()
    : QSGoogleAnlayticsTrackedViewController(QStringLiteral("MoreViewController"), guideLayoutName(QStringLiteral("MoreViewController"))),
      movie_(this) {}

MoreViewController::~MoreViewController() { MX_TRACE("%s", __func__); }

void MoreViewController::showMovieGuide() { movie_.showMovieGuide(); }

void MoreViewController::finishedGetVimeoURL(const QString& streamAddress) { movie_.finishedGetVimeoURL(streamAddress); }

void MoreViewController::failToGetVideoURL() { movie_.failToGetVideoURL(); }

void MoreViewController::showMovieGuideEmbed() { movie_.showMovieGuideEmbed(); }

void MoreViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pScroll", &_pScroll);
    outlets.bind("_pContentView", &_pContentView);
    outlets.bind("_pBtnRate", &_pBtnRate);
    outlets.bind("_pBtnGuide", &_pBtnGuide);
    outlets.bind("_pBtnFb", &_pBtnFb);
    outlets.bind("_pBtnTw", &_pBtnTw);
    outlets.bind("_pBtnMail", &_pBtnMail);
    outlets.bind("_pBtnInsta", &_pBtnInsta);
    outlets.bindCollection("appButtons", &appButtons_);
    outlets.bind("_pLbVersion", &_pLbVersion);
    outlets.bind("_pLbGuideMovie", &_pLbGuideMovie);
    outlets.action("btnClicked:", [this](platform::Control* sender) { btnClicked(sender); });
}

void MoreViewController::viewDidLoad() {
    QSGoogleAnlayticsTrackedViewController::viewDidLoad();
    initViews();
}

void MoreViewController::initViews() {
    const QRectF window = QSDeviceInfo::sharedInstance().getWinFrame();
    platform::View* root = view();
    // The width stays as the layout or container gave it; just the height follows the window.
    root->setFrame(QRectF(0, 0, root->frame().width(), window.height()));
    if (_pScroll) {
        _pScroll->setFrame(QRectF(0, 0, root->frame().width(), window.height()));
        // The scroll view is as high as the window while its content keeps its full size, so
        // content taller than the window can be scrolled to.
        if (_pContentView) _pScroll->setContentSize(_pContentView->bounds().size());
    }
    // The tags come from code and not from the layout. A button that the layout does not bind
    // stays null and is skipped.
    const std::pair<platform::Control*, int> tags[] = {{_pBtnRate, kTagRate},   {_pBtnGuide, kTagGuide},
                                                       {_pBtnFb, kTagSocial},   {_pBtnTw, kTagMicroblog},
                                                       {_pBtnMail, kTagMail},   {_pBtnInsta, kTagPhotos}};
    for (const auto& [button, tag] : tags)
        if (button) button->setTag(tag);
    // App tags follow the fixed ones: kTagFirstApp is 7, so the four promoted apps take 7 to 10 in
    // the order of MakerApps::kPromoted. New fixed tags must go before kTagFirstApp in the enum,
    // or they would collide with the app buttons.
    for (size_t i = 0; i < appButtons_.size(); ++i) appButtons_[i]->setTag(kTagFirstApp + int(i));
    // The last part is a constant zero: a version value of 2.5 reads "2.5.0". The mail subject
    // takes its version from this label.
    if (_pLbVersion) _pLbVersion->setText(QString::asprintf("%.1f.%d", double(MXProperty::kCurrentVersion), 0));
}

// Finds buttons by the tags that initViews() sets, so it is of use only after the view has loaded.
// An unknown tag gives null.
platform::Control* MoreViewController::buttonWithTag(int tag) const {
    for (platform::Control* button : std::initializer_list<platform::Control*>{_pBtnRate, _pBtnGuide, _pBtnFb, _pBtnTw,
                                                                                _pBtnMail, _pBtnInsta})
        if (button && button->tag() == tag) return button;
    for (QSButton* button : appButtons_)
        if (button->tag() == tag) return button;
    return nullptr;
}

QString MoreViewController::rateAddress() { return QString::fromLatin1(MakerApps::kRateWebPage); }

void MoreViewController::btnClicked(platform::Control* sender) {
    // No button has tag 0, so a missing sender falls through the switch, gives a negative app
    // index and ends in the failure trace.
    const int tag = sender ? sender->tag() : 0;
    switch (tag) {
        case kTagRate:
            track("rate");
            openAddress(rateAddress());
            return;
        case kTagGuide:
            track("movie_guide");
            showMovieGuideEmbed();
            return;
        case kTagSocial:
            track("fb_like");
            MakerPages::openSocialPage();
            return;
        case kTagMicroblog:
            track("go_twitter");
            MakerPages::openMicroblogPage();
            return;
        case kTagMail:
            // Mail is the one button here that sends no analytics event.
            exportToEmail(this);
            return;
        case kTagPhotos:
            track("go_instagram");
            MakerPages::openPhotoPage();
            return;
        default:
            break;
    }
    // Turns the tag back into a table index: tag 8 gives 1, the second promoted app. The range
    // check below keeps other tags away from the table.
    const int app = tag - kTagFirstApp;
    if (app >= 0 && app < MakerApps::kPromotedCount) {
        openMakerApp(app);
        return;
    }
    MX_TRACE_FAILED();
}

void MoreViewController::openMakerApp(int index) {
    const MakerApp& app = MakerApps::kPromoted[index];
    // Only the first of these has a tablet edition worth asking for.
    const bool pad = index == 0 && QSDeviceInfo::isPad();
    track(app.eventAction);
    presentAppStoreForID(MakerApps::storeIdFor(app, pad), this, QString::fromLatin1(MakerApps::webAddressFor(app, pad)));
}

void MoreViewController::exportToEmail(platform::ViewController* presenter) {
    // Without a presenter or a way to send mail the request is dropped silently.
    if (!presenter || !platform::MailComposeViewController::canSendMail()) return;
    auto* composer = new platform::MailComposeViewController();
    composer->setMailComposeDelegate(this);
    // The label's text goes in as shown, so "2.5.0" gives "[Multiplo v2.5.0]". Without a label the
    // version is left empty.
    composer->setSubject(QStringLiteral("[Multiplo v%1]").arg(_pLbVersion ? _pLbVersion->text() : QString()));
    composer->setToRecipients({QString::fromLatin1(MakerApps::kSupportAddress)});
    composer->setCcRecipients({QString()});
    composer->setMessageBody(QStringLiteral("Any Question : "), false);
    presenter->presentViewController(composer, true);
    // If the presenter did not take the composer, for instance because it is already showing
    // something else, nobody else would free it. This check must come after the attempt to
    // present.
    if (presenter->presentedViewController() != composer) delete composer;
}

void MoreViewController::mailComposeController(platform::MailComposeViewController*, Result result) {
    // The alert is left to the dismissal's callback so that it does not compete with the composer
    // still on screen. The result is captured by value because the callback may run after this
    // method has returned.
    dismissViewController(true, [result] {
        if (result == Result::Failed) platform::MailComposeViewController::showNotSentAlert();
    });
}

void MoreViewController::presentAppStoreForID(long long storeId, platform::StoreProductSheetDelegate* delegate,
                                              const QString& webAddress) {
    AppStoreSheetPresenter::presentAppStoreForID(this, storeId, delegate, webAddress);
}

void MoreViewController::productViewControllerDidFinish(platform::StoreProductSheet*) {
    MX_TRACE("%s", __func__);
    // The store sheet does not close itself: as its delegate, this controller dismisses it.
    dismissViewController(true);
}
