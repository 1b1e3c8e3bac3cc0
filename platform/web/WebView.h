#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace platform {

class WebView;

// What a web view tells its owner about page loads.
class WebViewDelegate {
public:
    enum NavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, FormResubmitted = 4, Other = 5 };
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidFinishLoad(WebView*) {}
    virtual void webViewDidFailLoad(WebView*, const QString& /*error*/) {}
    virtual bool webViewShouldStartLoad(WebView*, const QUrl& /*request*/, NavigationType) { return true; }
};

// A page that is loaded and scripted without being shown. There is no web engine among the
// desktop's libraries, so the default engine refuses every load (its owner hears a failure);
// tests and other front ends install their own.
class WebView {
public:
    using Factory = std::function<std::unique_ptr<WebView>()>;

    virtual ~WebView() = default;
    static std::unique_ptr<WebView> create();
    static void setFactory(Factory factory);

    WebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

    virtual void loadRequest(const QUrl& url, double timeoutSeconds) = 0;
    virtual void loadHTMLString(const QString& html) = 0;
    // The script's result as text; empty when there is none.
    virtual QString stringByEvaluatingJavaScript(const QString& script) = 0;
    virtual void stopLoading() = 0;

private:
    WebViewDelegate* delegate_ = nullptr;
};

}  // namespace platform
