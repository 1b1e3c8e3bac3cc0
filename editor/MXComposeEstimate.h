#pragma once

#include <QStringList>
#include <deque>
#include <functional>

// How long the composition behind the mask editor's Next takes on this machine, for the pace of
// the progress overlay: the quickest of the last few compositions, per pixel of their shots, and
// before the first one a rate measured here. The quickest, because a bar that is full early only
// waits at 99, while one that runs late keeps the finished picture from the user for as long as
// it lags. Used on the main thread only.
class MXComposeEstimate {
public:
    // Composing and the filter samples for six 12-megapixel shots, as measured on this machine.
    static constexpr double kMeasuredSecondsPerMegapixel = 0.011;
    static constexpr double kShortest = 0.2;  // the bar stays visible
    static constexpr double kLongest = 60.0;
    static constexpr int kRecentRuns = 3;

    static MXComposeEstimate& shared();
    MXComposeEstimate();

    // The pixels of the listed shot files (Documents-relative) as their headers give them.
    static long long pixelsOf(const QStringList& shotPaths);
    // The expected seconds for shots of this many pixels.
    double secondsFor(long long pixels) const;
    // A composition of shots of `pixels` took `seconds`.
    void record(long long pixels, double seconds);
    // Seconds of a steady clock; replaceable so that tests decide how long a composition took.
    double now() const { return now_(); }
    void setClock(std::function<double()> now);
    // Back to the measured rate and the real clock.
    void reset();

private:
    std::deque<double> recentSecondsPerPixel_;
    std::function<double()> now_;
};
