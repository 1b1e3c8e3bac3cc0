#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "guides/GuideMoviePresenter.h"

#include "foundation/QSGoogleAnlayticsTrackedViewController.h"
#include "platform/mail/MailComposeViewController.h"
#include "platform/store/StoreProductSheet.h"

namespace platform {
class Button;
class Control;
class ScrollView;
class View;
}  // namespace platform
class QSButton;
class QSLabel;
class QSShadeButton;

// The left side panel: version, guide movie, rating, the maker's pages, support mail and the
// maker's other apps. Every button goes through btnClicked() by its tag.
class MoreViewController : public QSGoogleAnlayticsTrackedViewController,
                           public platform::MailComposeDelegate,
                           public platform::StoreProductSheetDelegate {
    Q_OBJECT

public:
    enum ButtonTag { kTagRate = 1, kTagGuide, kTagSocial, kTagMicroblog, kTagMail, kTagPhotos, kTagFirstApp };

    MoreViewController();
    ~MoreViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;
    void initViews();
    void btnClicked(platform::Control* sender);
    void exportToEmail(platform::ViewController* presenter);
    void mailComposeController(platform::MailComposeViewController* composer, Result result) override;
    void presentAppStoreForID(long long storeId, platform::StoreProductSheetDelegate* delegate,
                              const QString& webAddress);
    void productViewControllerDidFinish(platform::StoreProductSheet* sheet) override;
    void showMovieGuideEmbed();
    // Streams the guide movie where the network allows, else plays the bundled one.
    void showMovieGuide();
    // The stream finder's answers; the movie presenter receives them and these pass them on.
    void finishedGetVimeoURL(const QString& streamAddress);
    void failToGetVideoURL();

    // The store's web page where the user rates this program.
    static QString rateAddress();

    platform::ScrollView* scroll() const { return _pScroll; }
    platform::View* contentView() const { return _pContentView; }
    QSLabel* versionLabel() const { return _pLbVersion; }
    platform::Control* buttonWithTag(int tag) const;

private:
    void openMakerApp(int index);

    platform::ScrollView* _pScroll = nullptr;
    platform::View* _pContentView = nullptr;
    QSShadeButton* _pBtnRate = nullptr;
    QSShadeButton* _pBtnGuide = nullptr;
    QSButton* _pBtnFb = nullptr;
    QSButton* _pBtnTw = nullptr;
    QSButton* _pBtnMail = nullptr;
    platform::Button* _pBtnInsta = nullptr;
    std::vector<QSButton*> appButtons_;
    QSLabel* _pLbVersion = nullptr;
    QSLabel* _pLbGuideMovie = nullptr;
    GuideMoviePresenter movie_;
};
