/*
 * Checks that questions about which addresses the desktop can open are answered at once, while the
 * slow asking happens on other threads. SetUp installs a probe that blocks on a shared future, so
 * a test can look at the answers given before the desktop replies, then release it and wait for
 * the learned answers to show up. What the probe was asked, and on which thread, is kept in a
 * shared record that the test reads at the end.
 */
#include <gtest/gtest.h>

#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/desktop/DesktopServices.h"
#include "tests/support/MainQueuePump.h"

namespace {

using platform::DesktopServices;

// Asking the desktop runs a program: the More panel's checks once froze the window for seconds.
class DesktopAddressChecks : public ::testing::Test {
protected:
    // Written from probe threads and read by the test, so both lists need the mutex. The probe
    // holds its own shared_ptr, so the record lasts as long as any copy of the probe.
    struct Asked {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
        QStringList schemes;
    };

    void SetUp() override {
        std::shared_future<void> answer = release_.get_future().share();
        DesktopServices::setSchemeProbe([asked = asked_, answer](const QString& scheme) {
            // The limit turns a probe made on the main thread into a failed check instead of a
            // deadlock, since that same thread has to release the answer.
            answer.wait_for(std::chrono::seconds(10));
            std::lock_guard lock(asked->mutex);
            asked->threads.push_back(std::this_thread::get_id());
            asked->schemes << scheme;
            return scheme == QLatin1String("fb");
        });
    }
    void TearDown() override {
        releaseTheDesktop();
        // The release has to come first, or this would wait on probes that are still held. The
        // probe is replaced once the pool is idle.
        QThreadPool::globalInstance()->waitForDone();
        DesktopServices::setSchemeProbe({});
    }
    void releaseTheDesktop() {
        // A promise throws on a second set_value, and TearDown calls this even after a test that
        // already did.
        if (released_) return;
        released_ = true;
        release_.set_value();
    }

    std::shared_ptr<Asked> asked_ = std::make_shared<Asked>();
    std::promise<void> release_;
    bool released_ = false;
};

TEST_F(DesktopAddressChecks, AreAnsweredAtOnceAndTheDesktopIsAskedOffTheMainThread) {
    for (const char* address : {"https://apps.multiplo.invalid/app", "http://a.invalid", "mailto:", "file:///tmp"}) {
        EXPECT_TRUE(DesktopServices::canOpenUrl(QUrl(address))) << address;
    }
    // The desktop has not answered yet (its answer is held): the checks do not wait for it.
    DesktopServices::lookUpSchemes({"instagram"});
    // Until its probe returns, a scheme counts as one that cannot be opened. Nobody asked for fb
    // in advance: this question itself sets off the lookup.
    EXPECT_FALSE(DesktopServices::canOpenUrl(QUrl("fb://profile/1")));
    EXPECT_FALSE(DesktopServices::canOpenUrl(QUrl("instagram://app")));
    EXPECT_FALSE(DesktopServices::knowsScheme("fb"));

    releaseTheDesktop();
    ASSERT_TRUE(testing_support::pumpUntil(
        [] { return DesktopServices::knowsScheme("fb") && DesktopServices::knowsScheme("instagram"); }));
    EXPECT_TRUE(DesktopServices::canOpenUrl(QUrl("fb://profile/1")));
    EXPECT_FALSE(DesktopServices::canOpenUrl(QUrl("instagram://user?username=x")));

    std::lock_guard lock(asked_->mutex);
    QStringList schemes = asked_->schemes;
    schemes.sort();
    EXPECT_EQ(schemes, QStringList({"fb", "instagram"})) << "each scheme asked about once";
    for (const std::thread::id thread : asked_->threads) EXPECT_NE(thread, std::this_thread::get_id());
}

}  // namespace
