/*
 * Declares the share screen, which is at once the view controller and the delegate of both
 * engines, the keyboard bar and the mail composer. User actions enter through onButtonClicked(),
 * and the answers to them come back through the overridden delegate methods. Both kinds of call
 * meet in the private state: the waiting tasks, the flag for a running share and the picture. The
 * views are plain pointers filled by bindOutlets(), and viewDidLoad() must run before the toggles
 * or a share run are used, since it sets up the engines.
 */
#pragma once

#include <QColor>
#include <QStringList>
#include <memory>
#include <optional>

#include "foundation/QSGoogleAnlayticsTrackedViewController.h"
#include "platform/Image.h"
#include "platform/mail/MailComposeViewController.h"
#include "share/FaceBookEngineDelegate.h"
#include "share/QSKeyboardDelegate.h"
#include "share/TwitterEngineDelegate.h"

namespace platform {
class Control;
class DocumentHandOff;
class ImageView;
class TextView;
class UserDefaults;
}  // namespace platform
class FaceBookEngineProtocol;
class QSButton;
class QSKeyboardToolbar;
class QSLabel;
class QSTextView;
class TwitterEngine;

// Shares the finished picture: remembered toggles for Facebook, Twitter, mail and Instagram, a
// caption, and on Accept the checked targets run one after another in a fixed order.
class ShareViewController : public QSGoogleAnlayticsTrackedViewController,
                            public FaceBookEngineDelegate,
                            public TwitterEngineDelegate,
                            public QSKeyboardDelegate,
                            public platform::MailComposeDelegate {
    Q_OBJECT
public:
    // Applied when the text is handed to Twitter. The counter on the screen takes its limit from
    // the total label instead, so a change here should be matched in the layout.
    static constexpr int kTwitterCaptionLimit = 90;
    static constexpr int kSocialCategory = 3;
    static inline const QColor kShareRed = QColor::fromRgbF(0.96f, 0.33f, 0.113f, 1.0f);
    static inline const QColor kShareOrange = QColor::fromRgbF(0.9764706f, 0.6745098f, 0.0156863f, 1.0f);

    // The Facebook engine is the shared one unless a test hands in its own.
    explicit ShareViewController(FaceBookEngineProtocol* faceBook = nullptr);
    ~ShareViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void setImage(const platform::Image& picture);
    void setCheckState();
    void onButtonClicked(platform::Control* sender);
    // Only fills the list. Accept then sets runUnderWay_ and calls doFirstTask(); without that
    // flag the engines' answers are ignored and the run would stop after its first upload.
    void setTaskList();
    void doFirstTask();
    void setFBCheckButton(bool checked);

    void didFBLogin() override;
    void didFBNotLogin(bool cancelled) override;
    void didFBLogout() override;
    void didFBReceiveResponse(const QString& error) override;
    void didGetAccountList(const TwitterAccountList& accounts) override;
    void didTWReceiveResponse(const QString& error) override;

    // Call it on the main thread; didGetAccountList() is the entry that may be used from
    // elsewhere.
    void showAccountDialog(const TwitterAccountList& accounts);
    void exportToEmail(const platform::Image& picture);
    void mailComposeController(platform::MailComposeViewController* composer, Result result) override;
    void exportToInstagram(const platform::Image& picture);
    std::unique_ptr<platform::DocumentHandOff> setupControllerWithURL(const QString& filePath);
    void itemDoneClicked() override;

    void textViewDidChange(platform::TextView* textView);
    void textViewDidBeginEditing(platform::TextView* textView);
    void textViewDidEndEditing(platform::TextView* textView);

    // The caption as posted: empty while the placeholder shows.
    QString caption() const;
    // At most the first `limit` characters, never splitting one in two.
    static QString leadingCharacters(const QString& text, int limit);
    static int characterCount(const QString& text);
    static QString instagramFilePath();

    // The tasks still waiting: the one in progress has already been taken off.
    const QStringList& taskList() const { return _pTaskList; }
    bool isRunUnderWay() const { return runUnderWay_; }
    platform::Image mainImage() const { return _pMainImage; }
    bool isChecked(platform::ImageView* checkedMark) const;
    QSButton* faceBookBtn() const { return _pFaceBookBtn; }
    QSButton* twitterBtn() const { return _pTwitterBtn; }
    QSButton* mailBtn() const { return _pMailBtn; }
    QSButton* instaBtn() const { return _pInstaBtn; }
    QSButton* backBtn() const { return _pBackBtn; }
    QSButton* acceptBtn() const { return _pAcceptBtn; }
    platform::ImageView* faceBookCheckedImg() const { return _pFaceBookCheckedImg; }
    platform::ImageView* twitterCheckedImg() const { return _pTwitterCheckedImg; }
    platform::ImageView* mailCheckedImg() const { return _pMailCheckedImg; }
    platform::ImageView* instaCheckedImg() const { return _pInstaCheckedImg; }
    platform::ImageView* thumbNailView() const { return _pThumbNailView; }
    QSTextView* textView() const { return _pTextView; }
    QSLabel* textCur() const { return _pTextCur; }
    QSKeyboardToolbar* keyboardBar() const { return keyboardBar_; }
    // Null until an Instagram export has written its file; the screen keeps ownership.
    platform::DocumentHandOff* instagramHandOff() const { return handOff_.get(); }

private:
    // Private and nested, because its rows point to private members of this class.
    struct Target;
    static const Target kTargets[4];
    platform::ImageView* checkedMark(const Target& target) const;
    platform::ImageView* uncheckedMark(const Target& target) const;
    void setMark(const Target& target, bool checked);
    void storeMark(const Target& target, bool checked);
    const Target* targetFor(platform::Control* sender) const;
    void toggleFaceBook();
    void toggleTwitter();
    void dressButtons();
    void attachKeyboardBar();
    void loadFinalImage();
    // buttonIndex counts from 1; 0 or a number past the end means that no account was chosen.
    void pickAccount(const std::vector<platform::DeviceAccount>& accounts, int buttonIndex);
    void showInstallOffer();
    void continueRun();
    void startOverlay(const QString& text);

    // Not owned. Null until viewDidLoad() unless the constructor was given an engine.
    FaceBookEngineProtocol* _pFaceBook = nullptr;
    TwitterEngine* _pTwitter = nullptr;
    QStringList _pTaskList;
    // True from Accept until the list is found empty or the Instagram step returns. It blocks a
    // second Accept and lets the engines' answers move the run on.
    bool runUnderWay_ = false;
    platform::Image _pMainImage;
    platform::UserDefaults* _pUserDefault = nullptr;
    // The latest list received. The buttons of an open account dialog use their own copy, not this
    // one.
    std::vector<platform::DeviceAccount> _pAccountList;
    std::unique_ptr<platform::DocumentHandOff> handOff_;
    QSKeyboardToolbar* keyboardBar_ = nullptr;

    // The view pointers from here on belong to the layout and stay null where it has no such
    // outlet, so the code tests them before use.
    platform::ImageView* _pThumbNailView = nullptr;
    QSTextView* _pTextView = nullptr;
    QSLabel* _pTextCur = nullptr;
    QSLabel* _pTextTotal = nullptr;
    QSButton* _pFaceBookBtn = nullptr;
    QSButton* _pTwitterBtn = nullptr;
    QSButton* _pMailBtn = nullptr;
    QSButton* _pInstaBtn = nullptr;
    // The images for the unchecked state. The similarly named CheckedImg members below show the
    // checked state, and setMark() keeps exactly one of each pair visible.
    platform::ImageView* _pFaceBookCheckImg = nullptr;
    platform::ImageView* _pTwitterCheckImg = nullptr;
    platform::ImageView* _pMailCheckImg = nullptr;
    platform::ImageView* _pInstaCheckImg = nullptr;
    platform::ImageView* _pFaceBookCheckedImg = nullptr;
    platform::ImageView* _pTwitterCheckedImg = nullptr;
    platform::ImageView* _pMailCheckedImg = nullptr;
    platform::ImageView* _pInstaCheckedImg = nullptr;
    QSButton* _pBackBtn = nullptr;
    QSButton* _pAcceptBtn = nullptr;
};
