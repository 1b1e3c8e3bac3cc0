/*
 * Drives a share run as a queue of task names: Accept turns the visible check marks into
 * _pTaskList, and each doFirstTask() call takes one name off and starts it. The next call comes
 * from an engine's delegate answer after Facebook or Twitter, and from continueRun() after mail,
 * while Instagram ends the run at once. The check marks are the screen's only record of what is
 * chosen, and the user's settings remember them for the next time. Logins and account choices also
 * answer through delegates, so a mark may be set well after the click that asked for it.
 */
#include "share/ShareViewController.h"

#include <QPointer>

#include "engine/MXEditHistroy.h"
#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSGoogleAnlaytics.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/JpegCodec.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/UserDefaults.h"
#include "platform/controller/AlertController.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/handoff/DocumentHandOff.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/mail/MailComposeViewController.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "share/FaceBookEngine.h"
#include "share/QSKeyboardToolbar.h"
#include "share/ShareSettings.h"
#include "share/TwitterEngine.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"
#include "ui/QSLabel.h"
#include "ui/QSLayoutClasses.h"
#include "ui/QSTextView.h"
#include "ui/QSTransitionController.h"

namespace {

// Doubles as the sign for "no caption": caption() and the editing callbacks compare the text
// view's content with it, so the shown text and this constant must stay the same.
const QString kPlaceholder = QStringLiteral("Add a Caption");
constexpr float kJpegQuality = 0.9f;
constexpr double kPhoneButtonScale = 0.33;
constexpr int kNoAccountTextId = 3361;
constexpr int kInstallInstagramTextId = 3362;
constexpr int kSelectAccountTextId = 3363;
constexpr int kFacebookLoginFailedTextId = 3364;

// Called while the base class's arguments are worked out, so the layout classes are registered
// before the base constructor receives the layout name.
QString shareLayoutName() {
    registerQSLayoutClasses();
    return platform::LayoutLoader::nameForIdiom(QStringLiteral("ShareViewController"));
}

void showAlert(const QString& title, const QString& message) {
    auto* alert = new platform::AlertController(title, message);
    alert->addAction(QStringLiteral("Cancel"), platform::AlertController::ActionStyle::Cancel, {});
    alert->show();
}

}  // namespace

// One row for each sharing target: the settings key of its toggle, its name in the task list, its
// analytics action and its three views. The views are pointers to members, so a single static
// table serves every screen, and a view is looked up at the moment of use, after the outlets are
// bound.
struct ShareViewController::Target {
    const char* key;
    const char* task;
    const char* action;
    QSButton* ShareViewController::*button;
    platform::ImageView* ShareViewController::*checked;
    platform::ImageView* ShareViewController::*unchecked;
};

// In the order the run takes them.
const ShareViewController::Target ShareViewController::kTargets[4] = {
    {"FaceBook_Checked", "facebook_task", "share_fb", &ShareViewController::_pFaceBookBtn,
     &ShareViewController::_pFaceBookCheckedImg, &ShareViewController::_pFaceBookCheckImg},
    {"Twitter_Checked", "twitter_task", "share_tw", &ShareViewController::_pTwitterBtn,
     &ShareViewController::_pTwitterCheckedImg, &ShareViewController::_pTwitterCheckImg},
    {"Email_Checked", "Email_task", "share_mail", &ShareViewController::_pMailBtn,
     &ShareViewController::_pMailCheckedImg, &ShareViewController::_pMailCheckImg},
    {"Insta_Checked", "Insta_task", "share_instagram", &ShareViewController::_pInstaBtn,
     &ShareViewController::_pInstaCheckedImg, &ShareViewController::_pInstaCheckImg},
};
// Indexes into kTargets, which must follow the order of its rows: kMail is 2 because the
// "Email_task" row is the third. Moving a row changes the order of a run and needs the same move
// here.
enum TargetIndex { kFaceBook = 0, kTwitter = 1, kMail = 2, kInsta = 3 };

ShareViewController::ShareViewController(FaceBookEngineProtocol* faceBook)
    : QSGoogleAnlayticsTrackedViewController(QStringLiteral("ShareViewController"), shareLayoutName()),
      _pFaceBook(faceBook) {}

// The engines hold a plain pointer to this screen as their delegate, and the shared ones live on
// after it. Clearing it keeps a late answer from reaching a destroyed object. _pTwitter is still
// null if viewDidLoad() never ran.
ShareViewController::~ShareViewController() {
    MX_TRACE("%s", __func__);
    if (_pFaceBook) _pFaceBook->setDelegate(nullptr);
    if (_pTwitter) _pTwitter->setTwitterEngineDelegate(nullptr);
}

// The names are the link to the layout, so renaming an outlet here means renaming it there too.
// One action serves all the buttons, and onButtonClicked() tells them apart by the sender.
void ShareViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind(QStringLiteral("_pThumbNailView"), &_pThumbNailView);
    outlets.bind(QStringLiteral("_pTextView"), &_pTextView);
    outlets.bind(QStringLiteral("_pTextCur"), &_pTextCur);
    outlets.bind(QStringLiteral("_pTextTotal"), &_pTextTotal);
    outlets.bind(QStringLiteral("_pFaceBookBtn"), &_pFaceBookBtn);
    outlets.bind(QStringLiteral("_pTwitterBtn"), &_pTwitterBtn);
    outlets.bind(QStringLiteral("_pMailBtn"), &_pMailBtn);
    outlets.bind(QStringLiteral("_pInstaBtn"), &_pInstaBtn);
    outlets.bind(QStringLiteral("_pFaceBookCheckImg"), &_pFaceBookCheckImg);
    outlets.bind(QStringLiteral("_pTwitterCheckImg"), &_pTwitterCheckImg);
    outlets.bind(QStringLiteral("_pMailCheckImg"), &_pMailCheckImg);
    outlets.bind(QStringLiteral("_pInstaCheckImg"), &_pInstaCheckImg);
    outlets.bind(QStringLiteral("_pFaceBookCheckedImg"), &_pFaceBookCheckedImg);
    outlets.bind(QStringLiteral("_pTwitterCheckedImg"), &_pTwitterCheckedImg);
    outlets.bind(QStringLiteral("_pMailCheckedImg"), &_pMailCheckedImg);
    outlets.bind(QStringLiteral("_pInstaCheckedImg"), &_pInstaCheckedImg);
    outlets.bind(QStringLiteral("_pBackBtn"), &_pBackBtn);
    outlets.bind(QStringLiteral("_pAcceptBtn"), &_pAcceptBtn);
    outlets.action(QStringLiteral("onButtonClicked:"), [this](platform::Control* sender) { onButtonClicked(sender); });
}

// The order matters. The engines and their delegates come first because setCheckState() may start
// a login whose answer arrives through them. _pUserDefault must also be set before it, since
// without settings every toggle reads as off.
void ShareViewController::viewDidLoad() {
    if (!_pFaceBook) _pFaceBook = &FaceBookEngine::sharedInstance();
    _pTwitter = &TwitterEngine::sharedInstance();
    _pFaceBook->setDelegate(this);
    _pTwitter->setTwitterEngineDelegate(this);
    dressButtons();
    // Held only until setImage() replaces it.
    _pMainImage = platform::BundleImages::named(QStringLiteral("btn_more_banner1.png"));
    _pTaskList.clear();
    _pUserDefault = &platform::UserDefaults::standard();
    setCheckState();
    attachKeyboardBar();
    loadFinalImage();
    if (_pTextView) _pTextView->setText(kPlaceholder);
}

void ShareViewController::dressButtons() {
    const bool pad = QSDeviceInfo::isPad();
    if (_pBackBtn) {
        if (pad) _pBackBtn->setCenterImageName(QStringLiteral("btn_back_y_pad.png"));
        else _pBackBtn->setCenterImageName(QStringLiteral("btn_back_y.png"), kPhoneButtonScale);
    }
    if (_pAcceptBtn) {
        if (pad) _pAcceptBtn->setCenterImageName(QStringLiteral("icon_done_black_pad.png"));
        else _pAcceptBtn->setCenterImageName(QStringLiteral("btn_check_gray.png"), kPhoneButtonScale);
    }
}

// The bar starts hidden and is shown only while the caption is edited. The text callbacks are
// attached here too, after the check, so they need both the bar and the text view to be present.
void ShareViewController::attachKeyboardBar() {
    keyboardBar_ = QSKeyboardToolbar::load();
    if (!keyboardBar_ || !_pTextView) return;
    keyboardBar_->setItemDelegate(this);
    keyboardBar_->setHidden(true);
    view()->addSubview(keyboardBar_);
    _pTextView->setDidChange([this](platform::TextView* text) { textViewDidChange(text); });
    _pTextView->setEditingChanged([this](platform::TextView* text, bool began) {
        if (began) textViewDidBeginEditing(text);
        else textViewDidEndEditing(text);
    });
}

// Accept stays off until the real picture is here: the placeholder must never be posted.
void ShareViewController::loadFinalImage() {
    if (_pAcceptBtn) _pAcceptBtn->setEnabled(false);
    QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
    // A result that is already made is shown at once, with no callback and no trip through the
    // main queue.
    const platform::Image cached = MXEditHistroy::sharedInstance().resultImage();
    if (!cached.isNull()) {
        QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
        setImage(cached);
        return;
    }
    // The picture may be finished after the user has left, so the callbacks hold a guarded pointer
    // that turns null with the screen.
    QPointer<ShareViewController> screen(this);
    MXEditHistroy::sharedInstance().getFinalImage([screen](const platform::Image& picture) {
        // Stopped before any look at the screen, because the overlay is shared and would otherwise
        // stay up after the screen is gone.
        QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
        platform::MainQueue::post([screen, picture] {
            if (!screen) return;
            // setImage() is not reached on this path, so Accept stays off and nothing can be
            // posted.
            if (picture.isNull()) {
                MX_TRACE_FAILED();
                showAlert(QStringLiteral("Share"), QStringLiteral("The picture could not be made."));
                return;
            }
            if (screen->_pThumbNailView) screen->_pThumbNailView->setBackgroundColor(Qt::transparent);
            screen->setImage(picture);
        });
    });
}

// The one place that switches Accept on. A null picture switches it off again, so a run started
// from the button has a picture to send.
void ShareViewController::setImage(const platform::Image& picture) {
    _pMainImage = picture;
    if (_pThumbNailView) _pThumbNailView->setImage(picture);
    if (_pAcceptBtn) _pAcceptBtn->setEnabled(!picture.isNull());
}

platform::ImageView* ShareViewController::checkedMark(const Target& target) const { return this->*target.checked; }
platform::ImageView* ShareViewController::uncheckedMark(const Target& target) const { return this->*target.unchecked; }

// The visible image is the state; there is no separate flag. A mark missing from the layout reads
// as unchecked, so its target is never put in a run.
bool ShareViewController::isChecked(platform::ImageView* mark) const { return mark && !mark->isHidden(); }

// Changes the screen only, and storeMark() changes the settings only. They are kept apart because
// some callers need one without the other: setCheckState() clears all the marks before restoring
// them and must not wipe the remembered choices.
void ShareViewController::setMark(const Target& target, bool checked) {
    if (platform::ImageView* mark = checkedMark(target)) mark->setHidden(!checked);
    if (platform::ImageView* mark = uncheckedMark(target)) mark->setHidden(checked);
}

void ShareViewController::storeMark(const Target& target, bool checked) {
    if (_pUserDefault) _pUserDefault->setBool(QString::fromLatin1(target.key), checked);
}

void ShareViewController::startOverlay(const QString& text) {
    QSIndicator_FullSize& overlay = QSIndicator_FullSize::sharedInstance();
    overlay.setText(text);
    overlay.startIndicatorAnimation();
}

// Facebook and Twitter are marked only when their engine is ready to post. If Facebook is
// remembered but not logged in, its mark stays off while the login runs, and didFBLogin() sets it
// later; for Twitter pickAccount() does so. Mail and Instagram need no account here and are
// restored directly.
void ShareViewController::setCheckState() {
    for (const Target& target : kTargets) setMark(target, false);
    const auto remembered = [this](const Target& target) {
        return _pUserDefault && _pUserDefault->getBool(QString::fromLatin1(target.key));
    };
    if (remembered(kTargets[kFaceBook])) {
        if (_pFaceBook->isLogedin()) {
            setMark(kTargets[kFaceBook], true);
        } else {
            startOverlay(QStringLiteral("Loading Account ..."));
            _pFaceBook->startLogin();
        }
    }
    if (remembered(kTargets[kTwitter])) {
        if (_pTwitter->isPrepared()) {
            setMark(kTargets[kTwitter], true);
        } else {
            startOverlay(QStringLiteral("Loading Account ..."));
            _pTwitter->prepare();
        }
    }
    if (remembered(kTargets[kMail])) setMark(kTargets[kMail], true);
    if (remembered(kTargets[kInsta])) setMark(kTargets[kInsta], true);
}

const ShareViewController::Target* ShareViewController::targetFor(platform::Control* sender) const {
    for (const Target& target : kTargets) {
        // A button missing from the layout leaves a null member, so a null sender would match it;
        // the first test rules that out.
        if (sender && static_cast<platform::Control*>(this->*target.button) == sender) return &target;
    }
    return nullptr;
}

// Back and Accept have no row in kTargets, so they are handled before the table is searched.
void ShareViewController::onButtonClicked(platform::Control* sender) {
    if (sender && sender == static_cast<platform::Control*>(_pBackBtn)) {
        QSTransitionController::transitionViewControllerRemove(this);
        return;
    }
    if (sender && sender == static_cast<platform::Control*>(_pAcceptBtn)) {
        // A second Accept would refill the list the present run is still working through, and
        // start another task beside the one waiting for its answer.
        if (runUnderWay_) {
            MX_TRACE("a share run is under way");
            return;
        }
        setTaskList();
        // Must be set before the first task starts. With nothing checked, doFirstTask() finds an
        // empty list and clears the flag at once; set afterwards, it would stay true and block
        // every later Accept.
        runUnderWay_ = true;
        doFirstTask();
        return;
    }
    const Target* target = targetFor(sender);
    if (!target) {
        MX_TRACE_FAILED();
        return;
    }
    // These two depend on an account, so their mark may have to wait for an answer. The other
    // toggles simply flip and are stored.
    if (target == &kTargets[kFaceBook]) return toggleFaceBook();
    if (target == &kTargets[kTwitter]) return toggleTwitter();
    const bool checked = !isChecked(checkedMark(*target));
    setMark(*target, checked);
    storeMark(*target, checked);
}

// Unchecking also logs the account out. Checking without a login changes neither the mark nor the
// setting yet: didFBLogin() does both once the login has succeeded.
void ShareViewController::toggleFaceBook() {
    const Target& target = kTargets[kFaceBook];
    if (isChecked(checkedMark(target))) {
        _pFaceBook->startLogout();
        setMark(target, false);
        storeMark(target, false);
    } else if (_pFaceBook->isLogedin()) {
        setMark(target, true);
        storeMark(target, true);
    } else {
        QSIndicator_FullSize::sharedInstance().startIndicatorAnimation();
        _pFaceBook->startLogin();
    }
}

// Unlike Facebook, unchecking leaves the account as it is, so a prepared engine can be checked
// again without asking. Otherwise prepare() leads to didGetAccountList(), and pickAccount()
// settles the mark and the setting.
void ShareViewController::toggleTwitter() {
    const Target& target = kTargets[kTwitter];
    if (isChecked(checkedMark(target))) {
        setMark(target, false);
        storeMark(target, false);
    } else if (_pTwitter->isPrepared()) {
        setMark(target, true);
        storeMark(target, true);
    } else {
        _pTwitter->prepare();
    }
}

void ShareViewController::setFBCheckButton(bool checked) {
    setMark(kTargets[kFaceBook], checked);
    storeMark(kTargets[kFaceBook], checked);
}

// Takes a snapshot of the marks, so toggling during a run does not change that run. With Facebook
// and mail checked the list becomes "facebook_task", "Email_task". The analytics event is sent on
// queueing, before the outcome of the task is known.
void ShareViewController::setTaskList() {
    _pTaskList.clear();
    for (const Target& target : kTargets) {
        if (!isChecked(checkedMark(target))) continue;
        QSGoogleAnlaytics::trackEventCategory(kSocialCategory, QString::fromLatin1(target.action));
        _pTaskList.append(QString::fromLatin1(target.task));
    }
}

QString ShareViewController::caption() const {
    if (!_pTextView || _pTextView->text() == kPlaceholder) return QString();
    return _pTextView->text();
}

// Counts code points, not QString units: an emoji stored as a surrogate pair has size 2 but counts
// as 1. This matches the way leadingCharacters() cuts.
int ShareViewController::characterCount(const QString& text) { return int(text.toUcs4().size()); }

// Steps over a surrogate pair as one character and over anything else, a lone surrogate included,
// as one unit. For "a", an emoji pair and "b" with limit 2, end goes 0, 1, 3 and the result is "a"
// plus the whole emoji. A limit of 0 or less gives an empty string.
QString ShareViewController::leadingCharacters(const QString& text, int limit) {
    int end = 0;
    for (int taken = 0; end < text.size() && taken < limit; ++taken) {
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate()) ? 2 : 1;
    }
    return text.left(end);
}

// Starts one task and returns; it does not loop. Each branch must therefore either bring about
// another call once its task is over or end the run itself, or runUnderWay_ would stay true and
// Accept would do nothing.
void ShareViewController::doFirstTask() {
    QSIndicator_FullSize& overlay = QSIndicator_FullSize::sharedInstance();
    if (_pTaskList.isEmpty()) {
        overlay.stopindicatorAnimation();
        runUnderWay_ = false;
        return;
    }
    const QString text = caption();
    // Removed before it starts, so the call that follows its answer finds the next task and not
    // this one again.
    const QString task = _pTaskList.takeFirst();
    if (task == QLatin1String(kTargets[kFaceBook].task)) {
        overlay.setText(QStringLiteral("Uploading Image to Facebook."));
        if (!overlay.isAnimating()) overlay.startIndicatorAnimation();
        _pFaceBook->postPictureToWall(_pMainImage, text);
    } else if (task == QLatin1String(kTargets[kTwitter].task)) {
        overlay.setText(QStringLiteral("Uploading Image to Twitter."));
        if (!overlay.isAnimating()) overlay.startIndicatorAnimation();
        // The text goes in before twittImage(), which is given only the picture. The cut is made
        // here alone; Facebook gets the full caption.
        _pTwitter->set_Discription(leadingCharacters(text, kTwitterCaptionLimit));
        _pTwitter->twittImage(_pMainImage);
    } else if (task == QLatin1String(kTargets[kMail].task)) {
        exportToEmail(_pMainImage);
    } else {
        // Instagram has the last row of kTargets, and nothing calls doFirstTask() after its
        // hand-off, so the run is closed here. A row added after it would not be reached, and a
        // task name unknown to the tests above would also land in this branch.
        exportToInstagram(_pMainImage);
        runUnderWay_ = false;
    }
}

// An answer outside a run (a post asked for by nobody here) leaves the screen alone.
void ShareViewController::didFBReceiveResponse(const QString& error) {
    (void)error;
    // The error text does not steer the run: whatever the answer, the next target gets its turn.
    if (!runUnderWay_) return;
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    doFirstTask();
}

void ShareViewController::didTWReceiveResponse(const QString& error) {
    (void)error;
    if (!runUnderWay_) return;
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    doFirstTask();
}

// Completes what toggleFaceBook() or setCheckState() began: only now is the choice marked and
// stored, and synchronize() is asked for straight away.
void ShareViewController::didFBLogin() {
    setFBCheckButton(true);
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    if (_pUserDefault) _pUserDefault->synchronize();
}

void ShareViewController::didFBLogout() {
    // Only the mark changes. The remembered choice is cleared by toggleFaceBook() when the user
    // unchecks, so a logout reported for another reason leaves it in place.
    setMark(kTargets[kFaceBook], false);
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
}

void ShareViewController::didFBNotLogin(bool cancelled) {
    setMark(kTargets[kFaceBook], false);
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    setMark(kTargets[kTwitter], false);
    storeMark(kTargets[kTwitter], false);
    // A user who cancelled the login already knows, so only a real failure raises the alert.
    if (!cancelled) showAlert(QStringLiteral("Facebook"), LocaleManager::stringByLocale(kFacebookLoginFailedTextId));
}

// Posted rather than waited for: a list that arrives on the main thread must not block it.
void ShareViewController::didGetAccountList(const TwitterAccountList& accounts) {
    QPointer<ShareViewController> screen(this);
    platform::MainQueue::post([screen, accounts] {
        if (screen) screen->showAccountDialog(accounts);
    });
}

// No list and an empty list are treated alike: an alert, and the toggle goes off both on screen
// and in the settings. One account is taken without asking; with two or more the user chooses. It
// touches views, so didGetAccountList() sends it through the main queue.
void ShareViewController::showAccountDialog(const TwitterAccountList& accounts) {
    QSIndicator_FullSize::sharedInstance().stopindicatorAnimation();
    _pAccountList = accounts.value_or(std::vector<platform::DeviceAccount>());
    const Target& target = kTargets[kTwitter];
    if (_pAccountList.empty()) {
        showAlert(QStringLiteral("Twitter"), LocaleManager::stringByLocale(kNoAccountTextId));
        setMark(target, false);
        storeMark(target, false);
        return;
    }
    if (_pAccountList.size() == 1) {
        pickAccount(_pAccountList, 1);
        return;
    }
    // Each button keeps the list it was made from, so a later list cannot shift the choice.
    const std::vector<platform::DeviceAccount> offered = _pAccountList;
    QPointer<ShareViewController> screen(this);
    auto* alert = new platform::AlertController(QStringLiteral("Twitter"), LocaleManager::stringByLocale(kSelectAccountTextId));
    alert->addAction(QStringLiteral("Cancel"), platform::AlertController::ActionStyle::Cancel, [screen, offered] {
        if (screen) screen->pickAccount(offered, 0);
    });
    for (size_t index = 0; index < offered.size(); ++index) {
        alert->addAction(offered[index].userName, platform::AlertController::ActionStyle::Default,
                         [screen, offered, index] {
                             // Button numbers start at 1 because 0 stands for Cancel, so
                             // offered[0] is button 1.
                             if (screen) screen->pickAccount(offered, int(index) + 1);
                         });
    }
    alert->show();
}

// With three accounts, button 3 picks accounts[2], while 0 and 4 pick none. Without a pick the
// engine's account is left alone, but the Twitter toggle is switched off and stored so.
void ShareViewController::pickAccount(const std::vector<platform::DeviceAccount>& accounts, int buttonIndex) {
    const Target& target = kTargets[kTwitter];
    const bool picked = buttonIndex >= 1 && size_t(buttonIndex) <= accounts.size();
    if (picked) _pTwitter->set_TwitterAccount(accounts[size_t(buttonIndex) - 1]);
    setMark(target, picked);
    storeMark(target, picked);
}

// Every way out leads to continueRun(): directly if no mail program is set up or the composer does
// not appear, otherwise through mailComposeController() when the composer ends.
void ShareViewController::exportToEmail(const platform::Image& picture) {
    if (!platform::MailComposeViewController::canSendMail()) {
        showAlert(QStringLiteral("Mail"), QStringLiteral("No mail program is set up on this computer."));
        continueRun();
        return;
    }
    auto* composer = new platform::MailComposeViewController();
    composer->setMailComposeDelegate(this);
    composer->setSubject(QStringLiteral("Multiplo Picture"));
    composer->setToRecipients({QString()});
    composer->setCcRecipients({QString()});
    composer->setMessageBody(QStringLiteral("Image from Multiplo"), false);
    const QByteArray jpeg = platform::JpegCodec::encode(picture.pixels(), kJpegQuality);
    if (!jpeg.isEmpty()) composer->addAttachmentData(jpeg, QStringLiteral("image/jpeg"), QStringLiteral("Multiplo.jpg"));
    presentViewController(composer, true);
    // If the composer was not presented, no delegate call will come from it. It is deleted here,
    // and the run is moved on in its place.
    if (presentedViewController() != composer) {
        delete composer;
        MX_TRACE_FAILED();
        continueRun();
    }
}

// Whatever the composer's end, the run goes on; a mail that no program took is told.
void ShareViewController::mailComposeController(platform::MailComposeViewController*, Result result) {
    QPointer<ShareViewController> screen(this);
    // The rest waits for the dismissal to finish, so the next task does not start while the
    // composer is still presented.
    dismissViewController(true, [screen, result] {
        if (!screen) return;
        if (result == Result::Failed) platform::MailComposeViewController::showNotSentAlert();
        screen->continueRun();
    });
}

// exportToEmail() runs inside doFirstTask(), so the next step is queued instead of called, letting
// the present one return first. The guarded pointer drops the step if the screen closes meanwhile.
void ShareViewController::continueRun() {
    QPointer<ShareViewController> screen(this);
    platform::MainQueue::post([screen] {
        if (screen) screen->doFirstTask();
    });
}

// The path is fixed, so each export replaces the file of the one before.
QString ShareViewController::instagramFilePath() { return platform::AppPaths::documents() + QStringLiteral("/123.igo"); }

std::unique_ptr<platform::DocumentHandOff> ShareViewController::setupControllerWithURL(const QString& filePath) {
    return std::make_unique<platform::DocumentHandOff>(filePath);
}

// The file must be written before the hand-off is built on its path. None of the early returns
// needs to continue the run, because doFirstTask() closes it as soon as this returns.
void ShareViewController::exportToInstagram(const platform::Image& picture) {
    const QByteArray jpeg = platform::JpegCodec::encode(picture.pixels(), kJpegQuality);
    if (jpeg.isEmpty() || !platform::AtomicFile::write(instagramFilePath(), jpeg)) {
        MX_TRACE_FAILED();
        return;
    }
    // Kept in a member so that the hand-off outlives this call; the next export replaces it.
    handOff_ = setupControllerWithURL(instagramFilePath());
    handOff_->setTypeIdentifier(QStringLiteral("com.instagram.camera"));
    if (!platform::DesktopServices::canOpenUrl(QUrl(QStringLiteral("instagram://app")))) {
        showInstallOffer();
        return;
    }
    handOff_->setAnnotation({{QStringLiteral("InstagramCaption"), QStringLiteral("#multiplo\n")}});
    if (!handOff_->presentOpenInMenu()) MX_TRACE_FAILED();
}

void ShareViewController::showInstallOffer() {
    auto* alert = new platform::AlertController(QStringLiteral("Instagram"), LocaleManager::stringByLocale(kInstallInstagramTextId));
    alert->addAction(QStringLiteral("No"), platform::AlertController::ActionStyle::Cancel, {});
    // The handler captures nothing of the screen, so it works even if the screen has closed while
    // the alert was up.
    alert->addAction(QStringLiteral("Install"), platform::AlertController::ActionStyle::Default,
                     [] { platform::DesktopServices::openUrl(ShareSettings::instagramWebPage()); });
    alert->show();
}

void ShareViewController::itemDoneClicked() {
    // Only gives up the focus; hiding the bar and restoring the placeholder are left to
    // textViewDidEndEditing().
    if (_pTextView) _pTextView->resignFirstResponder();
}

// The limit is read from the total label, so the layout decides it. With "90" there, 90 characters
// show orange and 91 red; a missing or non-numeric label gives 0, and any text is red. The colour
// only warns: nothing is cut here.
void ShareViewController::textViewDidChange(platform::TextView* textView) {
    if (!_pTextCur || !textView) return;
    const int length = characterCount(textView->text());
    _pTextCur->setText(QString::asprintf("%d", length));
    const int limit = _pTextTotal ? _pTextTotal->text().toInt() : 0;
    _pTextCur->setTextColor(length > limit ? kShareRed : kShareOrange);
}

void ShareViewController::textViewDidBeginEditing(platform::TextView* textView) {
    // Only the placeholder is cleared; a caption typed earlier stays for further editing.
    if (textView->text() == kPlaceholder) textView->setText(QString());
    if (keyboardBar_) keyboardBar_->setHidden(false);
}

void ShareViewController::textViewDidEndEditing(platform::TextView* textView) {
    // An emptied caption gets the placeholder back, which caption() again reads as no text.
    if (textView->text().isEmpty()) textView->setText(kPlaceholder);
    if (keyboardBar_) keyboardBar_->setHidden(true);
}
