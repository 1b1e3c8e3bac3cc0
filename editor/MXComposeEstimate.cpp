/*
 * Turns the pixel count of a set of shots into an expected composing time. pixelsOf measures the
 * shots, secondsFor multiplies by the lowest recorded rate or the built-in one, and record feeds
 * back what a run took, so that later estimates follow the machine.
 */
#include "editor/MXComposeEstimate.h"

#include <QImageReader>
#include <algorithm>
#include <chrono>

#include "foundation/QSFileManager.h"

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MXComposeEstimate& MXComposeEstimate::shared() {
    static MXComposeEstimate estimate;
    return estimate;
}

MXComposeEstimate::MXComposeEstimate() { reset(); }

void MXComposeEstimate::reset() {
    recentSecondsPerPixel_.clear();
    now_ = steadySeconds;
}

void MXComposeEstimate::setClock(std::function<double()> now) { now_ = now ? std::move(now) : steadySeconds; }

long long MXComposeEstimate::pixelsOf(const QStringList& shotPaths) {
    long long pixels = 0;
    for (const QString& path : shotPaths) {
        // The header alone: nothing is decoded here, on the main thread.
        const QSize size = QImageReader(QSFileManager::sharedManager().absolutePath(path)).size();
        if (size.isValid()) pixels += static_cast<long long>(size.width()) * size.height();
    }
    return pixels;
}

double MXComposeEstimate::secondsFor(long long pixels) const {
    const double secondsPerPixel =
        recentSecondsPerPixel_.empty()
            ? kMeasuredSecondsPerMegapixel / 1e6
            : *std::min_element(recentSecondsPerPixel_.begin(), recentSecondsPerPixel_.end());
    // With nothing recorded, 72 megapixels at 0.011 s each give 0.79 s, while 5 megapixels give
    // 0.055 s and are raised to 0.2.
    return std::clamp(secondsPerPixel * static_cast<double>(pixels), kShortest, kLongest);
}

void MXComposeEstimate::record(long long pixels, double seconds) {
    // Keeps out a zero rate, which as the minimum would pin the estimates to kShortest.
    if (pixels <= 0 || seconds <= 0) return;
    recentSecondsPerPixel_.push_back(seconds / static_cast<double>(pixels));
    if (recentSecondsPerPixel_.size() > kRecentRuns) recentSecondsPerPixel_.pop_front();
}
