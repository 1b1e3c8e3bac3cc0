#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "platform/Clock.h"
#include "platform/web/WebView.h"

class VimeoDelegate;

// Turns the address of a video's page into the address of its stream: the page is loaded and
// asked, by a bundled script, for the address of the page that starts the stream; loading that
// one, the first request to one of the video service's stream hosts is the answer.
class VimeoHelper : public platform::WebViewDelegate {
public:
    static constexpr double kLoadTimeout = 10.0;
    static constexpr const char* kMediaHost = "media.videohost.invalid";
    static constexpr const char* kDeliveryHost = "cdn.videohost.invalid";

    VimeoHelper();
    ~VimeoHelper() override;

    void getVimeoRedirectUrlWithUrl(const QString& pageAddress, VimeoDelegate* delegate);

    void webViewDidFinishLoad(platform::WebView* webView) override;
    void webViewDidFailLoad(platform::WebView* webView, const QString& error) override;
    bool webViewShouldStartLoad(platform::WebView* webView, const QUrl& request, NavigationType type) override;

    // An http or https address on one of the two stream hosts, with a path.
    static bool isLiveURL(const QString& address);

    platform::WebView* webView() const { return _webView.get(); }
    platform::WebView* webViewPlay() const { return _webViewPlay.get(); }

private:
    QString finderScript() const;
    void releasePlayView();
    void armDeadline();
    void report(bool found, const QString& address = QString());

    std::unique_ptr<platform::WebView> _webView;
    std::unique_ptr<platform::WebView> _webViewPlay;
    QString _originUrl;
    VimeoDelegate* _delegate = nullptr;
    platform::Clock::TimerId deadline_ = 0;
    bool reported_ = true;
};
