/*
 * Posts a picture with a short status to Twitter in the name of the chosen account and tells a
 * delegate how it went. A post starts in twittImage, which stores the picture and then sends it
 * through updateImage or, with no valid account, offers the account list through prepareNUpdate.
 * The caption has to be set before the post that should carry it. Account, picture and caption
 * share one mutex, while the delegate pointer and the timeout are atomics.
 */
#include "share/TwitterEngine.h"

#include "platform/JpegCodec.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/accounts/AccountStore.h"
#include "platform/accounts/SocialRequest.h"
#include "share/KeychainSecureStore.h"
#include "share/PostFailureAlert.h"
#include "share/ShareSettings.h"

namespace {

constexpr float kPostJpegQuality = 0.9f;

// Folds a refusal and an empty list into the same nullopt, so a list that does reach the delegate
// holds at least one account.
TwitterAccountList listOrNone(bool granted, const std::vector<platform::DeviceAccount>& accounts) {
    if (!granted || accounts.empty()) return std::nullopt;
    return accounts;
}

}  // namespace

TwitterEngine& TwitterEngine::sharedInstance() {
    static TwitterEngine engine;
    return engine;
}

TwitterEngine::TwitterEngine() {
    KeychainSecureStore::installIfNone();
    initialize();
}

// Forgets the chosen account, the stored picture and the caption, but leaves the delegate and the
// timeout as they were set.
void TwitterEngine::initialize() {
    std::lock_guard<std::mutex> lock(mutex_);
    _TwitterAccount = {};
    _pSendingImage = {};
    _Discription = QString();
}

bool TwitterEngine::isPrepared() const { return account().isValid(); }

platform::DeviceAccount TwitterEngine::account() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return _TwitterAccount;
}

void TwitterEngine::set_TwitterAccount(const platform::DeviceAccount& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    _TwitterAccount = account;
}

void TwitterEngine::set_Discription(const QString& caption) {
    std::lock_guard<std::mutex> lock(mutex_);
    _Discription = caption;
}

QString TwitterEngine::statusFor(const QString& caption) {
    return QStringLiteral("%1 @Quillsoft #Multiplo").arg(caption);
}

// The pointer is loaded once into a local, so the null test and the call use the same delegate
// even if another thread sets a new one in between.
void TwitterEngine::sendAccountList(const TwitterAccountList& accounts) {
    if (TwitterEngineDelegate* delegate = delegate_.load()) delegate->didGetAccountList(accounts);
}

void TwitterEngine::prepare() {
    platform::AccountStore().requestAccess(kAccountType, {}, [this](bool granted, const QString&) {
        if (!granted) return sendAccountList(std::nullopt);
        platform::AccountStore().accounts(kAccountType, [this](const std::vector<platform::DeviceAccount>& accounts) {
            sendAccountList(listOrNone(true, accounts));
        });
    });
}

void TwitterEngine::twittImage(const platform::Image& picture) {
    {
        // The lock ends with this block because isPrepared takes mutex_ again through account(),
        // and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(mutex_);
        _pSendingImage = picture;
    }
    if (isPrepared()) {
        updateImage();
    } else {
        prepareNUpdate();
    }
}

// Without a chosen account nothing is posted: the list is offered again, and the post is reported
// as failed so that a waiting share run goes on.
void TwitterEngine::prepareNUpdate() {
    platform::AccountStore().requestAccess(kAccountType, {}, [this](bool granted, const QString&) {
        // Posted before the grant is looked at, so the failure is reported after a refusal as well
        // as after a grant.
        platform::MainQueue::post([this] { didReceiveResponse(QStringLiteral("No Twitter account is chosen")); });
        if (!granted) return;
        platform::AccountStore().accounts(kAccountType, [this](const std::vector<platform::DeviceAccount>& accounts) {
            sendAccountList(listOrNone(true, accounts));
        });
    });
}

// Copies what the post needs under the lock, then encodes and sends without it, so setters are not
// held up by the work.
void TwitterEngine::updateImage() {
    platform::Image picture;
    QString caption;
    platform::DeviceAccount account;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (_pSendingImage.isNull()) return;
        picture = _pSendingImage;
        caption = _Discription;
        account = _TwitterAccount;
        // A caption serves one post: the next one carries just the fixed tags unless
        // set_Discription is called again. The picture and the account stay.
        _Discription = QString();
    }
    if (ShareSettings::twitterConsumerKey().isEmpty() || ShareSettings::twitterConsumerSecret().isEmpty()) {
        const QString why = QStringLiteral("This build has no Twitter application key (MX_TWITTER_CONSUMER_KEY and "
                                           "MX_TWITTER_CONSUMER_SECRET are set when building).");
        PostFailureAlert::show(QStringLiteral("Twitter"), why);
        platform::MainQueue::post([this, why] { didReceiveResponse(why); });
        return;
    }
    QUrl url = ShareSettings::twitterHost();
    // Replaces the path of the configured host and keeps its scheme and host name.
    url.setPath(kStatusPath);
    platform::SocialRequest request(url, {{QStringLiteral("status"), statusFor(caption)}});
    request.addMultipartData({platform::JpegCodec::encode(picture.uprightPixels(), kPostJpegQuality),
                              QStringLiteral("media[]"), QStringLiteral("image/jpeg"), QStringLiteral("image.jpg")});
    request.setAccount(account);
    request.setOAuth1Consumer(ShareSettings::twitterConsumerKey(), ShareSettings::twitterConsumerSecret());
    request.setTimeout(timeoutMs_.load());
    request.perform([this](const platform::SocialRequest::Response& response) {
        if (response.failed()) PostFailureAlert::show(QStringLiteral("Twitter"), response.error);
        // The delegate is told on success too, when the error is expected to be empty; the alert
        // is for failures alone.
        didReceiveResponse(response.error);
    });
}

void TwitterEngine::didReceiveResponse(const QString& error) {
    if (!error.isEmpty()) MX_TRACE("post failed [%s]", qPrintable(error));
    if (TwitterEngineDelegate* delegate = delegate_.load()) delegate->didTWReceiveResponse(error);
}

// The index counts in the order userNames gives at this moment. With two names, 0 and 1 are
// accepted, while -1 and 2 return false and leave the earlier choice in place.
bool TwitterEngine::setAccountByIdx(int index) {
    const QStringList names = platform::AccountStore().userNames(kAccountType);
    if (index < 0 || index >= names.size()) {
        MX_TRACE_FAILED();
        return false;
    }
    set_TwitterAccount({kAccountType, names[index]});
    return true;
}
