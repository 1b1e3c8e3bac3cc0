/*
 * Drives the search for a video's stream address without a network: a fake web engine is installed
 * through the WebView factory, and the tests play its part by finishing or failing loads and
 * announcing navigations. The helper loads the given page in a first view, asks its script for an
 * address on finished loads, opens a second view with the answer and reports the first request
 * there that counts as a stream. The timeout is reached by advancing the fixture's time. The
 * factory is static, so it has to be cleared again after use.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "guides/VimeoDelegate.h"
#include "guides/VimeoHelper.h"
#include "tests/guides/GuideScreenFixture.h"

namespace {

// A page that answers scripts from a list the test sets; loads are recorded.
class ScriptedWebView : public platform::WebView {
public:
    // The helper creates the views, so this list is the test's only way to reach them. Its
    // pointers own nothing: the factory hands each view over as a unique_ptr, and an entry dangles
    // once its view is destroyed.
    explicit ScriptedWebView(std::vector<ScriptedWebView*>* made) { made->push_back(this); }
    void loadRequest(const QUrl& url, double timeout) override {
        loads << url.toString();
        timeouts.push_back(timeout);
    }
    void loadHTMLString(const QString& html) override { loads << "html:" + html; }
    QString stringByEvaluatingJavaScript(const QString& script) override {
        scripts << script;
        // Just the exact call getUrl() uses up an answer; the script that defines the function is
        // recorded and returns a null string. An exhausted list answers null too, which leaves the
        // search waiting.
        if (script != "getUrl()" || answers.isEmpty()) return QString();
        return answers.takeFirst();
    }
    void stopLoading() override {}
    void finish() { delegate()->webViewDidFinishLoad(this); }
    bool startLoad(const QString& url, platform::WebViewDelegate::NavigationType type) {
        return delegate()->webViewShouldStartLoad(this, QUrl(url), type);
    }
    QStringList loads, scripts, answers;
    std::vector<double> timeouts;
};

class RecordingVimeoDelegate : public VimeoDelegate {
public:
    void finishedGetVimeoURL(const QString& address) override { outcomes << "found " + address; }
    void failToGetVideoURL() override { outcomes << "failed"; }
    QStringList outcomes;
};

class StreamFinder : public testing_support::GuideScreenFixture {
protected:
    void SetUp() override {
        GuideScreenFixture::SetUp();
        platform::WebView::setFactory([this] { return std::make_unique<ScriptedWebView>(&made); });
        helper = std::make_unique<VimeoHelper>();
    }
    // The factory's lambda captures this fixture, so it must be removed before the fixture goes; a
    // later view would otherwise register itself in a dead list.
    void TearDown() override {
        helper.reset();
        settleDeletions();
        platform::WebView::setFactory({});
        GuideScreenFixture::TearDown();
    }
    // Stays the first view made, also after a second search, so a test that searches twice through
    // it depends on the helper keeping that view.
    ScriptedWebView* page() { return made.at(0); }
    std::vector<ScriptedWebView*> made;
    std::unique_ptr<VimeoHelper> helper;
    RecordingVimeoDelegate delegate;
};

TEST_F(StreamFinder, FollowsThePagesScriptToTheFirstStreamRequest) {
    helper->getVimeoRedirectUrlWithUrl("https://video.example.invalid/42", &delegate);
    EXPECT_EQ(page()->loads, QStringList({"https://video.example.invalid/42"}));
    EXPECT_EQ(page()->timeouts, std::vector<double>({10.0}));
    // The empty answer stands for a page whose script has no address yet: the first finish() opens
    // no player, the second takes the https address and opens made[1].
    page()->answers = {"", "https://player.example.invalid/video/42"};
    page()->finish();  // not ready yet
    EXPECT_EQ(helper->webViewPlay(), nullptr);
    EXPECT_TRUE(page()->scripts.first().contains("function getUrl()"));
    page()->finish();
    ASSERT_EQ(made.size(), 2u);
    ScriptedWebView* player = made[1];
    EXPECT_EQ(player->loads, QStringList({"https://player.example.invalid/video/42"}));
    // Finished loads meanwhile, clicks and requests elsewhere are not the answer.
    page()->finish();
    EXPECT_EQ(made.size(), 2u);
    const QString stream = QString("https://") + VimeoHelper::kDeliveryHost + "/v/42.m3u8";
    // Each of these two requests misses one condition: the first has the stream's address but is a
    // click, the second has the type Other but a foreign host. Both may still proceed, hence true.
    EXPECT_TRUE(player->startLoad(stream, platform::WebViewDelegate::LinkClicked));
    EXPECT_TRUE(player->startLoad("https://player.example.invalid/other", platform::WebViewDelegate::Other));
    EXPECT_TRUE(delegate.outcomes.isEmpty());
    EXPECT_TRUE(player->startLoad(stream, platform::WebViewDelegate::Other));
    EXPECT_EQ(delegate.outcomes, QStringList({"found " + stream}));
    // After the hit the player is emptied, let go by the helper and detached, so its late
    // callbacks reach nobody. The view must outlive the helper's reference for a moment, as it is
    // still read here.
    EXPECT_EQ(player->loads.last(), "html:EMPTY");
    EXPECT_EQ(helper->webViewPlay(), nullptr);
    EXPECT_EQ(player->delegate(), nullptr);
    // A timer left running after the success would add "failed" as a second outcome.
    advance(VimeoHelper::kLoadTimeout + 1);
    EXPECT_EQ(delegate.outcomes.size(), 1);
}

TEST_F(StreamFinder, AFailedLoadOrAPageThatNeverAnswersReportsOneFailure) {
    helper->getVimeoRedirectUrlWithUrl("https://video.example.invalid/1", &delegate);
    page()->delegate()->webViewDidFailLoad(page(), "offline");
    page()->delegate()->webViewDidFailLoad(page(), "offline again");
    EXPECT_EQ(delegate.outcomes, QStringList({"failed"}));

    RecordingVimeoDelegate waiting;
    helper->getVimeoRedirectUrlWithUrl("https://video.example.invalid/2", &waiting);
    // No answer is set, so the finished load keeps the search open. It is still silent 0.5 before
    // the timeout and has failed 0.5 after it.
    page()->finish();
    advance(VimeoHelper::kLoadTimeout - 0.5);
    EXPECT_TRUE(waiting.outcomes.isEmpty());
    advance(1);
    EXPECT_EQ(waiting.outcomes, QStringList({"failed"}));
}

TEST_F(StreamFinder, AScriptAnswerThatIsNoWebAddressIsNotFollowed) {
    helper->getVimeoRedirectUrlWithUrl("https://video.example.invalid/3", &delegate);
    // A non-empty answer settles the search even when it is unusable: no player is opened, and the
    // failure comes without waiting for the timeout.
    page()->answers = {"javascript:alert(1)"};
    page()->finish();
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(delegate.outcomes, QStringList({"failed"}));
}

TEST(StreamAddress, OnlyTheStreamHostsThemselvesCount) {
    const QString media = VimeoHelper::kMediaHost;
    const QString cdn = VimeoHelper::kDeliveryHost;
    // A live address needs http or https, a host equal to one of the two, and a path longer than
    // "/". The host's name inside a query, a path or a longer host name does not count.
    const struct {
        QString address;
        bool live;
    } cases[] = {
        {"https://" + media + "/v/1.mp4", true},
        {"http://" + cdn + "/hls/1.m3u8", true},
        {"https://" + cdn + "/", false},
        {"https://" + cdn, false},
        {"ftp://" + cdn + "/v/1", false},
        {"https://any.host.invalid/x?u=https://" + media + "/a", false},
        {"https://" + media + ".evil.invalid/v/1", false},
        {"https://evil.invalid/" + media + "/v/1", false},
        {"javascript:https://" + media + "/v/1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VimeoHelper::isLiveURL(c.address), c.live) << c.address.toStdString();
}

TEST_F(StreamFinder, WithoutAWebEngineTheSearchFails) {
    platform::WebView::setFactory({});
    VimeoHelper plain;
    RecordingVimeoDelegate told;
    plain.getVimeoRedirectUrlWithUrl("https://video.example.invalid/9", &told);
    // Running the main queue allows the failure to arrive after the call has returned.
    testing_support::drainMainQueue(10);
    EXPECT_EQ(told.outcomes, QStringList({"failed"}));
}

}  // namespace
