/*
 * Finds a stream address in two stages, each in its own web view with this object as delegate. The
 * first view loads the video's page and is asked by script for a second address; the second view
 * loads that one while its requests are watched for a stream host. Success, load failure and
 * timeout all end in report(), which lets only the first outcome of a search through.
 */
#include "guides/VimeoHelper.h"

#include <QFile>

#include "guides/VimeoDelegate.h"
#include "platform/AppPaths.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"

namespace {

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

}  // namespace

VimeoHelper::VimeoHelper() : _webView(platform::WebView::create()) { _webView->setDelegate(this); }

// The timer callback captures this object and both views hold it as delegate, so all are detached
// before the members go.
VimeoHelper::~VimeoHelper() {
    platform::Clock::shared().cancel(deadline_);
    releasePlayView();
    _webView->setDelegate(nullptr);
    _webView->stopLoading();
}

void VimeoHelper::getVimeoRedirectUrlWithUrl(const QString& pageAddress, VimeoDelegate* delegate) {
    // Cookies stay with this helper's own pages; the process-wide policy is left alone.
    _originUrl = pageAddress;
    _delegate = delegate;
    reported_ = false;
    // A play view left from an earlier search would make webViewDidFinishLoad() ignore the new
    // page.
    releasePlayView();
    armDeadline();
    _webView->loadRequest(QUrl(pageAddress), kLoadTimeout);
}

QString VimeoHelper::finderScript() const {
    QFile script(platform::AppPaths::resource(QStringLiteral("tutorial/vimeo.js.txt")));
    if (!script.open(QIODevice::ReadOnly)) {
        MX_TRACE_FAILED();
        return QString();
    }
    return QString::fromUtf8(script.readAll());
}

void VimeoHelper::webViewDidFinishLoad(platform::WebView*) {
    // Both views report here; once the play view exists, or an outcome is out, there is nothing
    // left to ask. Until then each finished load asks again.
    if (_webViewPlay || reported_) return;
    _webView->stringByEvaluatingJavaScript(finderScript());
    const QString next = _webView->stringByEvaluatingJavaScript(QStringLiteral("getUrl()"));
    if (next.isEmpty()) return;  // not ready yet; the deadline covers a page that never is
    const QUrl address(next);
    // The address comes from a remote page: only web pages are followed.
    if (!isWebAddress(address)) {
        MX_TRACE("not a web address [%s]", qPrintable(next));
        report(false);
        return;
    }
    _webViewPlay = platform::WebView::create();
    _webViewPlay->setDelegate(this);
    // The second stage gets a full ten seconds of its own, so a search may last about twenty.
    armDeadline();
    _webViewPlay->loadRequest(address, kLoadTimeout);
}

void VimeoHelper::webViewDidFailLoad(platform::WebView*, const QString& error) {
    MX_TRACE("%s %s", __func__, qPrintable(error));
    report(false);
}

// Only observes: the result is true in every case, so no navigation is blocked. Requests of the
// first view, and types other than Other, are not examined.
bool VimeoHelper::webViewShouldStartLoad(platform::WebView* webView, const QUrl& request, NavigationType type) {
    if (!_webViewPlay || webView != _webViewPlay.get() || type != Other) return true;
    const QString address = request.toString(QUrl::FullyEncoded);
    if (isLiveURL(address)) report(true, address);
    return true;
}

bool VimeoHelper::isLiveURL(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) return false;
    const QString host = url.host().toLower();
    if (host != QLatin1String(kMediaHost) && host != QLatin1String(kDeliveryHost)) return false;
    // A bare "/" has length 1 and is refused unless a query follows; "/a" has length 2 and passes.
    return url.path().length() > 1 || url.hasQuery();
}

void VimeoHelper::releasePlayView() {
    if (!_webViewPlay) return;
    // Detached first, so the stopped page cannot report again; released once the call that
    // may have come from it has returned.
    std::shared_ptr<platform::WebView> stopped(std::move(_webViewPlay));
    stopped->setDelegate(nullptr);
    stopped->loadHTMLString(QStringLiteral("EMPTY"));
    stopped->stopLoading();
    platform::MainQueue::post([stopped] {});
}

void VimeoHelper::armDeadline() {
    platform::Clock::shared().cancel(deadline_);
    deadline_ = platform::Clock::shared().schedule(kLoadTimeout, [this] {
        deadline_ = 0;
        MX_TRACE("no stream address in time [%s]", qPrintable(_originUrl));
        report(false);
    });
}

// The flag, timer and play view are settled before the delegate is called, so the delegate can
// start another search from inside its callback without this call disturbing it.
void VimeoHelper::report(bool found, const QString& address) {
    if (reported_) return;
    reported_ = true;
    platform::Clock::shared().cancel(deadline_);
    deadline_ = 0;
    VimeoDelegate* delegate = _delegate;
    if (found) releasePlayView();
    if (!delegate) return;
    if (found) delegate->finishedGetVimeoURL(address);
    else delegate->failToGetVideoURL();
}
