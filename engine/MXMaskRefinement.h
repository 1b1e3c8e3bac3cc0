#pragma once

#include <opencv2/core.hpp>

#include <optional>
#include <vector>

// Turns a roughly painted mask into one that follows the subject's outline: a trimap from the
// painted region (inside probable foreground, a band round it probable background, the rest
// background) on the painted area's surroundings scaled to at most 320 pixels, one GrabCut
// iteration, and the outline of the result redrawn as smooth closed curves. Values 0 to 2 count
// as unpainted, so eraser marks never count as paint. Nothing throws out of it.
class MXMaskRefinement {
public:
    // The painted area's surroundings: origin and a size rounded down to multiples of 4.
    struct CropWindow {
        int x0 = 0, y0 = 0, width = 0, height = 0;
    };

    MXMaskRefinement() = delete;

    // Rewrites `mask` (CV_8UC1, the size of `rgb`, CV_8UC3) in place. False, with the mask
    // unchanged, when nothing is painted, the painted area is a tiny spot, either class of the
    // trimap lacks samples, the segmentation fails or its outline would leave nothing painted.
    static bool refine(const cv::Mat& rgb, cv::Mat& mask);

    // The bounding box of the painted bytes (values above 2); none when nothing is painted.
    static std::optional<cv::Rect> paintedBox(const cv::Mat& mask);
    // None when the box is too small to refine.
    static std::optional<CropWindow> cropWindow(const cv::Rect& box, cv::Size picture);
    // The crop's size with its longer side limited to 320.
    static cv::Size workingSize(cv::Size crop);
    // Labels for the segmentation: 3 inside the painted outlines, 2 on the outer half of an
    // 8-pixel band round them, 0 elsewhere.
    static cv::Mat buildTrimap(const cv::Mat& painted);
    // Both classes hold enough samples for the colour models.
    static bool hasSamples(const cv::Mat& trimap);

private:
    using Contours = std::vector<std::vector<cv::Point>>;

    static constexpr int kMargin = 4;
    static constexpr int kWorkingSide = 320;
    static constexpr int kMinimumSamples = 5;

    static Contours segmentOutlines(const cv::Mat& rgb, const cv::Mat& mask, const CropWindow& window);
    static cv::Point toPicture(cv::Point point, const CropWindow& window, cv::Size working);
    static void drawOutlines(const Contours& outlines, const CropWindow& window, cv::Size working, cv::Mat& target);
};
