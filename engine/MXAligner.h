#pragma once

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

// The steps of aligning one shot to the base shot at the preview size: corners in the base,
// pyramidal Lucas-Kanade tracks into the shot, tracks that moved too far dropped, and a RANSAC
// homography that maps the shot's pixels onto the base's.
class MXAligner {
public:
    static constexpr int kMaxCorners = 600;
    static constexpr int kMinimumCorners = 100;
    static constexpr int kMinimumTracks = 100;

    struct Tracks {
        std::vector<cv::Point2f> base;     // corners of the base shot, in corner order
        std::vector<cv::Point2f> tracked;  // where they were found in the shot
    };

    // Up to 600 corners of the gray base, refined to sub-pixel positions.
    static std::vector<cv::Point2f> findCorners(const cv::Mat& baseGray);
    // The squared distance a track may move: (short side / 8)^2.
    static float trackLimit(int width, int height);
    // The base's image pyramid for tracking, built once for every shot.
    static std::vector<cv::Mat> basePyramid(const cv::Mat& baseGray);
    // Tracks the corners into the shot; status 0 marks a lost corner.
    static void trackCorners(const std::vector<cv::Mat>& basePyramid, const cv::Mat& shotGray,
                             const std::vector<cv::Point2f>& corners, std::vector<cv::Point2f>& tracked,
                             std::vector<uint8_t>& status);
    // The tracks found whose squared move is at most `limit`; rejected ones get status 0.
    static Tracks acceptTracks(const std::vector<cv::Point2f>& corners, const std::vector<cv::Point2f>& tracked,
                               std::vector<uint8_t>& status, float limit);
    // The homography shot -> base, or none with fewer than 100 tracks or when RANSAC fails.
    static std::optional<cv::Matx33f> fitHomography(const Tracks& tracks);
    // All of it for one shot.
    static std::optional<cv::Matx33f> alignShot(const std::vector<cv::Mat>& basePyramid,
                                                const std::vector<cv::Point2f>& corners, const cv::Mat& shotGray);
};
