/*
 * Checks which images the bundle cache keeps within its byte budget and which it lets go. The
 * fixture points the app's resources at a temporary folder and sets a limit of three equal images;
 * tests write files there, ask for them by name and read the cached byte count. A kept image is
 * recognised by its pixel address. The resources path, profile, cache and limit belong to the
 * whole process, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "platform/AppPaths.h"
#include "platform/DeviceProfile.h"
#include "platform/view/BundleImages.h"
#include "tests/support/TempDir.h"

namespace {

// Images of one megabyte each (512 x 512 pixels of four bytes) in a resources folder of its own.
class BundleImageCache : public ::testing::Test {
protected:
    static constexpr qint64 kImageBytes = 512 * 512 * 4;

    void SetUp() override {
        // Read before setResources replaces it, so TearDown can restore it.
        previousResources = platform::AppPaths::resources();
        QDir(dir.path()).mkpath("images");
        platform::AppPaths::setResources(dir.path());
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone"));  // scale 1: the plain files
        // Images left from earlier tests would count against the budget, so the cache starts
        // empty.
        platform::BundleImages::clearCache();
        // Exactly three images fit, so a fourth forces one out.
        platform::BundleImages::setCacheLimit(3 * kImageBytes);
    }
    void TearDown() override {
        platform::BundleImages::setCacheLimit(platform::BundleImages::kDefaultCacheBytes);
        platform::BundleImages::clearCache();
        platform::AppPaths::setResources(previousResources);
        platform::DeviceProfile::setCurrent(platform::DeviceProfile::defaultProfile());
    }
    void write(const QString& name, const QColor& colour) {
        QImage pixels(512, 512, QImage::Format_ARGB32);
        pixels.fill(colour);
        ASSERT_TRUE(pixels.save(dir.file("images/" + name)));
    }
    // Whether the cache still holds the image: a kept one comes back sharing its pixels.
    static bool kept(const QString& name, const platform::Image& first) {
        // Asking is itself a use: it makes a kept image the most recent and loads a dropped one
        // again, so the order of these checks matters. The caller must still hold the first image,
        // or a fresh load could land at the same address.
        return platform::BundleImages::named(name).pixels().constBits() == first.pixels().constBits();
    }

    testing_support::TempDir dir;
    QString previousResources;
};

TEST_F(BundleImageCache, KeepsImagesUpToItsBudgetAndLetsTheLeastRecentlyAskedForGo) {
    const QStringList names{"a.png", "b.png", "c.png", "d.png"};
    for (const QString& name : names) write(name, Qt::red);
    const platform::Image a = platform::BundleImages::named("a.png");
    const platform::Image b = platform::BundleImages::named("b.png");
    const platform::Image c = platform::BundleImages::named("c.png");
    EXPECT_EQ(platform::BundleImages::cachedBytes(), 3 * kImageBytes);
    EXPECT_TRUE(kept("a.png", a)) << "asked for again: now the most recent";
    // The order of use is now b, c, a, so the new image pushes out b.
    const platform::Image d = platform::BundleImages::named("d.png");
    EXPECT_EQ(platform::BundleImages::cachedBytes(), 3 * kImageBytes) << "never over the budget";
    // This check loads b again, which in turn pushes out c, the oldest of c, a and d. That leaves
    // d in place for the next check.
    EXPECT_FALSE(kept("b.png", b)) << "the least recently asked for went";
    EXPECT_TRUE(kept("d.png", d));
    // One request was made directly and one inside kept().
    EXPECT_EQ(platform::BundleImages::requestedNames().count("b.png"), 2);
}

TEST_F(BundleImageCache, ALowerBudgetTrimsAtOnceAndAnImageLargerThanItIsStillGiven) {
    write("a.png", Qt::red);
    write("b.png", Qt::blue);
    platform::BundleImages::named("a.png");
    platform::BundleImages::named("b.png");
    platform::BundleImages::setCacheLimit(kImageBytes);
    EXPECT_EQ(platform::BundleImages::cachedBytes(), kImageBytes);
    // Half an image's size holds none of them, so the cache empties.
    platform::BundleImages::setCacheLimit(kImageBytes / 2);
    EXPECT_EQ(platform::BundleImages::cachedBytes(), 0);
    const platform::Image big = platform::BundleImages::named("a.png");
    EXPECT_EQ(big.pixels().pixelColor(0, 0), QColor(Qt::red));
    // Leaves both outcomes open: the oversized image may stay for now or not be cached at all.
    EXPECT_LE(platform::BundleImages::cachedBytes(), kImageBytes) << "only the one just asked for";
}

}  // namespace
