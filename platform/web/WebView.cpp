/*
 * Creates web views through a replaceable factory and, when none is set, falls back on a view that
 * answers a load request with a failure and scripts with an empty string.
 */
#include "platform/web/WebView.h"

#include <QPointer>
#include "platform/LockedValue.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"

namespace platform {
namespace {

// Refuses every load, later, as a page that cannot be reached would.
class UnavailableWebView : public WebView {
public:
    UnavailableWebView() : alive_(std::make_shared<bool>(true)) {}
    ~UnavailableWebView() override { *alive_ = false; }
    void loadRequest(const QUrl& url, double) override {
        MX_TRACE("no web engine for [%s]", qPrintable(url.toString()));
        // The posted block holds its own share of the flag, so it can tell that the view was
        // deleted in the meantime without touching it. The delegate is read when the block runs,
        // so one that was set or cleared since the request counts.
        std::shared_ptr<bool> alive = alive_;
        MainQueue::post([this, alive] {
            if (*alive && delegate()) delegate()->webViewDidFailLoad(this, QStringLiteral("no web engine"));
        });
    }
    void loadHTMLString(const QString&) override {}
    QString stringByEvaluatingJavaScript(const QString&) override { return QString(); }
    void stopLoading() override {}

private:
    std::shared_ptr<bool> alive_;
};

LockedValue<WebView::Factory>& factorySlot() {
    static LockedValue<WebView::Factory> slot;
    return slot;
}

}  // namespace

std::unique_ptr<WebView> WebView::create() {
    // Works on a local copy of the slot's value. A new factory affects only views created later,
    // and an empty one brings the fallback back.
    const Factory factory = factorySlot().get();
    if (factory) return factory();
    return std::make_unique<UnavailableWebView>();
}

void WebView::setFactory(Factory factory) {
    factorySlot().set(std::move(factory));
}

}  // namespace platform
