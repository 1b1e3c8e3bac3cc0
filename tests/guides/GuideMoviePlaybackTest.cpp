/*
 * Plays movies through the guide's player over an otherwise bare screen and checks what is left
 * when the player goes. The stepped clock moves screens and alerts while real time runs for the
 * media, so playerGone() advances both and samples the player on each round. Two tests go through
 * real playback, one with the bundled movie and one with bytes that are no movie. The last swaps
 * in a scripted playback through the static factory, which has to be cleared again before its
 * captured counter goes out of scope.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "guides/GuideMoviePresenter.h"
#include "guides/QSMoviePlayerController.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/controller/AlertController.h"
#include "platform/controller/ViewController.h"
#include "platform/movie/MoviePlayerViewController.h"
#include "tests/guides/GuideScreenFixture.h"
#include "tests/support/MainQueuePump.h"

namespace {

// The guide movie played as the application plays it: through Qt Multimedia, over a screen.
class GuideMoviePlayback : public testing_support::GuideScreenFixture {
protected:
    // An alert a test leaves open is answered first and given half a second of clock time to go,
    // while the window still exists. The base class destroys that window, so its TearDown comes
    // last.
    void TearDown() override {
        if (platform::AlertController* alert = platform::AlertController::visibleAlert()) alert->pressButton(0);
        advance(0.5);
        GuideScreenFixture::TearDown();
    }
    platform::ViewController* openScreen() {
        auto* screen = new platform::ViewController();
        window->setRootViewController(screen);
        return screen;
    }
    // Real time for the movie, the stepped clock for the screens, until the player has gone.
    bool playerGone(platform::ViewController* screen, int seconds) {
        // The condition is evaluated repeatedly until it holds or the budget runs out. The budget
        // is in real milliseconds, so 120 seconds is passed as 120000.
        return testing_support::pumpUntil(
            [&] {
                platform::Clock::shared().advance(0.02);
                if (auto* player = qobject_cast<platform::MoviePlayerViewController*>(screen->presentedViewController())) {
                    // The player can be gone by the time the test looks, so its figures are copied
                    // out while it is still presented. The maximum and the "or" keep the best
                    // value seen even if a later sample reads lower.
                    framesShown = std::max(framesShown, player->framesShown());
                    reachedEnd = reachedEnd || player->hasReachedEnd();
                }
                return screen->presentedViewController() == nullptr;
            },
            seconds * 1000);
    }
    int framesShown = 0;
    bool reachedEnd = false;
};

TEST_F(GuideMoviePlayback, TheBundledMovieOpensPlaysToItsEndAndThePlayerGoes) {
    const QString path = platform::AppPaths::resource(GuideMoviePresenter::guideMovieResourceName());
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The limit is 409600 bytes.
    EXPECT_LT(QFileInfo(path).size(), 400 * 1024) << "a few hundred kilobytes";
    platform::ViewController* screen = openScreen();
    GuideMoviePresenter presenter(screen);
    presenter.showMovieGuideEmbed();
    QPointer<QSMoviePlayerController> player = qobject_cast<QSMoviePlayerController*>(screen->presentedViewController());
    ASSERT_TRUE(player);
    advance(0.5);
    ASSERT_TRUE(playerGone(screen, 120)) << "the movie never reached its end";
    EXPECT_TRUE(reachedEnd);
    EXPECT_GT(framesShown, 100) << "its pictures were shown";
    EXPECT_EQ(platform::AlertController::visibleAlert(), nullptr);
    // Work still queued by the player's departure runs here, before the presenter leaves scope.
    testing_support::drainMainQueue();
}

TEST_F(GuideMoviePlayback, AFileThatIsNoMovieIsToldToTheUserAndThePlayerGoes) {
    testing_support::TempDir resources;
    QFile broken(resources.file("broken.mp4"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("these bytes are no movie");
    broken.close();
    platform::ViewController* screen = openScreen();
    auto* player = new QSMoviePlayerController(QUrl::fromLocalFile(broken.fileName()));
    player->presentFrom(screen, true);
    advance(0.5);
    ASSERT_TRUE(playerGone(screen, 30));
    EXPECT_FALSE(reachedEnd);
    platform::AlertController* told = platform::AlertController::visibleAlert();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->message(), platform::MoviePlayerViewController::kCannotPlayMessage);
}

// Stands in for a media pipeline that stops after its preroll picture as many times as it is
// told to, and then plays three pictures to the end.
class StumblingPlayback : public platform::MoviePlayback {
public:
    // The counter belongs to the test and is shared by pointer, because each attempt can get a new
    // playback from the factory and the count has to span them.
    explicit StumblingPlayback(int* starts, int failures) : starts_(starts), failures_(failures) {}
    void play(const QUrl&, std::function<void(const QImage&)> frameArrived) override {
        QImage frame(8, 8, QImage::Format_RGB32);
        frame.fill(Qt::gray);
        frameArrived(frame);
        // The count goes up before the comparison. With one failure allowed, the first start gives
        // 1 <= 1 and fails, and the second gives 2 <= 1, so it plays on. The preroll picture has
        // arrived in either case.
        if (++*starts_ <= failures_) return reportFinished(false, QStringLiteral("Internal data stream error."));
        for (int i = 0; i < 2; ++i) frameArrived(frame);
        reportFinished(true, {});
    }
    void stop() override {}

private:
    int* starts_;
    int failures_;
};

TEST_F(GuideMoviePlayback, APipelineThatStopsAtItsStartIsTriedOnceMoreBeforeTheUserIsTold) {
    struct Case {
        int failures;
        int starts;
        bool told;
    };
    // One failure is covered by the second attempt and stays silent. Two failures use up both
    // attempts, so starts stops at 2 and the alert appears.
    for (const Case& c : {Case{1, 2, false}, Case{2, 2, true}}) {
        int starts = 0;
        // The lambda holds a reference to this round's counter but copies the case.
        platform::MoviePlayerViewController::setPlaybackFactory(
            [&starts, c] { return std::make_unique<StumblingPlayback>(&starts, c.failures); });
        platform::ViewController* screen = openScreen();
        (new QSMoviePlayerController(QUrl::fromLocalFile(QStringLiteral("guide.mp4"))))->presentFrom(screen, true);
        advance(0.5);
        ASSERT_TRUE(playerGone(screen, 10));
        EXPECT_EQ(starts, c.starts);
        platform::AlertController* alert = platform::AlertController::visibleAlert();
        EXPECT_EQ(alert != nullptr, c.told) << c.failures;
        if (alert) alert->pressButton(0);
        advance(0.5);
        // An empty factory drops the reference to the local counter before the round ends. Taking
        // the root controller away gives the next case a fresh screen.
        platform::MoviePlayerViewController::setPlaybackFactory({});
        window->setRootViewController(nullptr);
    }
}

}  // namespace
