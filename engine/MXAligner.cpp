/*
 * Estimates the homography that lays a shot over a base picture. Corners and the pyramid are
 * computed from the base and can serve several shots; alignShot then tracks, filters and fits for
 * each shot. Too few corners, too few surviving tracks or a failed fit all end in an empty result.
 */
#include "engine/MXAligner.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>

std::vector<cv::Point2f> MXAligner::findCorners(const cv::Mat& baseGray) {
    std::vector<cv::Point2f> corners;
    corners.reserve(kMaxCorners);
    // The false selects the minimum-eigenvalue measure instead of Harris, so the last argument,
    // 0.04, has no effect. Corners keep at least 5 pixels between them.
    cv::goodFeaturesToTrack(baseGray, corners, kMaxCorners, 0.03, 5.0, cv::noArray(), 3, false, 0.04);
    // Each corner is refined on its own, so chunks of them run side by side. Refining an empty
    // set trips an assertion.
    constexpr int kChunk = 100;
    // Rounds up, so 250 corners make 3 chunks, the last with 50. No corners make 0 chunks, and the
    // refinement never runs.
    const int chunks = (static_cast<int>(corners.size()) + kChunk - 1) / kChunk;
    cv::parallel_for_(cv::Range(0, chunks), [&](const cv::Range& range) {
        for (int chunk = range.start; chunk < range.end; ++chunk) {
            const auto first = corners.begin() + chunk * kChunk;
            // Each task refines its own copy and writes it back to its own stretch of the vector,
            // so tasks need no lock.
            std::vector<cv::Point2f> part(first, first + std::min<ptrdiff_t>(kChunk, corners.end() - first));
            cv::cornerSubPix(baseGray, part, cv::Size(5, 5), cv::Size(-1, -1),
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 20, 0.03));
            std::copy(part.begin(), part.end(), first);
        }
    });
    return corners;
}

float MXAligner::trackLimit(int width, int height) {
    // Integer division drops the remainder. For 640 x 480 the step is 60 and the limit 3600, which
    // avoids a square root per track.
    const int step = std::min(width, height) / 8;
    return static_cast<float>(step * step);
}

namespace {
// The pyramid and the tracker must use the same window, since the pyramid's border is padded to
// fit it.
const cv::Size kTrackWindow(5, 5);
constexpr int kTrackLevels = 5;
}  // namespace

std::vector<cv::Mat> MXAligner::basePyramid(const cv::Mat& baseGray) {
    // The same pyramid the tracker would build from the picture itself.
    std::vector<cv::Mat> pyramid;
    // With false, no derivatives are stored, and the tracker computes them itself.
    cv::buildOpticalFlowPyramid(baseGray, pyramid, kTrackWindow, kTrackLevels, false);
    return pyramid;
}

void MXAligner::trackCorners(const std::vector<cv::Mat>& basePyramid, const cv::Mat& shotGray,
                             const std::vector<cv::Point2f>& corners, std::vector<cv::Point2f>& tracked,
                             std::vector<uint8_t>& status) {
    std::vector<float> error;
    cv::calcOpticalFlowPyrLK(basePyramid, shotGray, corners, tracked, status, error, kTrackWindow, kTrackLevels,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 20, 0.3), 0);
}

MXAligner::Tracks MXAligner::acceptTracks(const std::vector<cv::Point2f>& corners, const std::vector<cv::Point2f>& tracked,
                                          std::vector<uint8_t>& status, float limit) {
    Tracks tracks;
    const size_t count = std::min({corners.size(), tracked.size(), status.size()});
    for (size_t i = 0; i < count; ++i) {
        if (status[i] < 1) continue;
        const float dx = tracked[i].x - corners[i].x;
        const float dy = tracked[i].y - corners[i].y;
        // With limit 3600, a move of (36, 48) gives exactly 3600 and is kept, while (36, 49) gives
        // 3697 and is dropped.
        if (dx * dx + dy * dy > limit) {
            status[i] = 0;
            continue;
        }
        tracks.base.push_back(corners[i]);
        tracks.tracked.push_back(tracked[i]);
    }
    return tracks;
}

std::optional<cv::Matx33f> MXAligner::fitHomography(const Tracks& tracks) {
    if (static_cast<int>(tracks.tracked.size()) < kMinimumTracks) return std::nullopt;
    // The tracked points come first because the result must map shot to base; swapping the
    // arguments would give the inverse mapping. RANSAC counts a pair as an inlier within 3 pixels.
    const cv::Mat found = cv::findHomography(tracks.tracked, tracks.base, cv::RANSAC, 3.0);
    if (found.empty()) return std::nullopt;
    cv::Mat asDouble;
    found.convertTo(asDouble, CV_64F);
    // This constructor reads nine doubles in row order straight from memory, so the matrix must be
    // CV_64F by now.
    const cv::Matx33d homography(asDouble.ptr<double>());
    return cv::Matx33f(homography);
}

std::optional<cv::Matx33f> MXAligner::alignShot(const std::vector<cv::Mat>& basePyramid,
                                                const std::vector<cv::Point2f>& corners, const cv::Mat& shotGray) {
    // Checked before tracking, because fewer corners than this could not yield the 100 tracks the
    // fit needs.
    if (static_cast<int>(corners.size()) < kMinimumCorners) return std::nullopt;
    std::vector<cv::Point2f> tracked;
    std::vector<uint8_t> status;
    trackCorners(basePyramid, shotGray, corners, tracked, status);
    return fitHomography(acceptTracks(corners, tracked, status, trackLimit(shotGray.cols, shotGray.rows)));
}
