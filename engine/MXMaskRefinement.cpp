/*
 * Replaces a rough painted mask by a smooth shape that follows the subject. refine() boxes the
 * paint, widens the box to a crop window and lets segmentOutlines() run the segmentation on a
 * scaled copy of that window. drawOutlines() then carries the outlines back to picture coordinates
 * and fills them in a fresh image. The caller's mask is overwritten only as the last step, so the
 * earlier exits leave it untouched.
 */
#include "engine/MXMaskRefinement.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "platform/Trace.h"

namespace {

constexpr uint8_t kUnpaintedMax = 2;

cv::Mat paintedMarks(const cv::Mat& mask) {
    cv::Mat marks;
    // The comparison is strictly greater: 2 becomes 0 and 3 becomes 255.
    cv::threshold(mask, marks, kUnpaintedMax, 255, cv::THRESH_BINARY);
    return marks;
}

// Averages four neighbouring outline points; the caller must make sure that first + 3 is a valid
// index.
cv::Point2f meanOf(const std::vector<cv::Point>& points, size_t first) {
    cv::Point2f sum(0, 0);
    for (size_t i = first; i < first + 4; ++i) sum += cv::Point2f(points[i]);
    return sum * 0.25f;
}

}  // namespace

std::optional<cv::Rect> MXMaskRefinement::paintedBox(const cv::Mat& mask) {
    std::vector<cv::Point> painted;
    cv::findNonZero(paintedMarks(mask), painted);
    if (painted.empty()) return std::nullopt;
    return cv::boundingRect(painted);
}

std::optional<MXMaskRefinement::CropWindow> MXMaskRefinement::cropWindow(const cv::Rect& box, cv::Size picture) {
    const int spanX = box.width - 1;
    const int spanY = box.height - 1;
    // Spans are one less than the box's sides: a 6 x 5 box gives 5 + 4 = 9 and is refused, a 6 x 6
    // box gives 10 and passes.
    if (spanX < 1 || spanY < 1 || spanX + spanY <= 9) return std::nullopt;
    CropWindow window;
    window.x0 = std::max(box.x - kMargin, 0);
    window.y0 = std::max(box.y - kMargin, 0);
    const int x1 = std::min(box.x + spanX + kMargin, picture.width - 1);
    const int y1 = std::min(box.y + spanY + kMargin, picture.height - 1);
    // Rounding down trims up to three columns or rows at the right and bottom. A box at x 10, 21
    // wide, well inside the picture, reaches from 6 to 34, which is 29 columns, cut to 28.
    window.width = (x1 - window.x0 + 1) / 4 * 4;
    window.height = (y1 - window.y0 + 1) / 4 * 4;
    if (window.width < 4 || window.height < 4) return std::nullopt;
    return window;
}

cv::Size MXMaskRefinement::workingSize(cv::Size crop) {
    const int longer = std::max(crop.width, crop.height);
    if (longer < kWorkingSide) return crop;
    // Multiplying first keeps the integer division accurate: 640 x 480 becomes 320 x 240.
    if (crop.width >= crop.height) return {kWorkingSide, crop.height * kWorkingSide / longer};
    return {crop.width * kWorkingSide / longer, kWorkingSide};
}

cv::Mat MXMaskRefinement::buildTrimap(const cv::Mat& painted) {
    Contours contours;
    cv::findContours(paintedMarks(painted), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat drawn = cv::Mat::zeros(painted.size(), CV_8UC1);
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        // The band must be drawn before the filling, which then covers its inner half. In the
        // other order the subject's rim would be labelled probable background.
        cv::drawContours(drawn, contours, i, cv::Scalar(128), 8, cv::LINE_8);
        cv::drawContours(drawn, contours, i, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    }
    cv::Mat trimap(painted.size(), CV_8UC1, cv::Scalar(cv::GC_BGD));
    trimap.setTo(cv::GC_PR_BGD, drawn == 128);
    trimap.setTo(cv::GC_PR_FGD, drawn == 255);
    return trimap;
}

bool MXMaskRefinement::hasSamples(const cv::Mat& trimap) {
    const int foreground = cv::countNonZero(trimap == cv::GC_PR_FGD) + cv::countNonZero(trimap == cv::GC_FGD);
    const int background = static_cast<int>(trimap.total()) - foreground;
    return foreground >= kMinimumSamples && background >= kMinimumSamples;
}

MXMaskRefinement::Contours MXMaskRefinement::segmentOutlines(const cv::Mat& rgb, const cv::Mat& mask,
                                                             const CropWindow& window) {
    const cv::Rect crop(window.x0, window.y0, window.width, window.height);
    const cv::Size working = workingSize(crop.size());
    cv::Mat image, painted;
    cv::resize(rgb(crop), image, working, 0, 0, cv::INTER_LINEAR);
    // Linear scaling leaves in-between values at the edges of the marks. buildTrimap() thresholds
    // them again, so a pixel counts as painted once its value exceeds 2.
    cv::resize(paintedMarks(mask(crop)), painted, working, 0, 0, cv::INTER_LINEAR);
    cv::Mat trimap = buildTrimap(painted);
    // grabCut needs samples of both classes to build its colour models. The empty result draws
    // nothing, which makes refine() return false.
    if (!hasSamples(trimap)) {
        MX_TRACE("trimap lacks samples of one class: mask kept");
        return {};
    }
    cv::Mat backgroundModel, foregroundModel;
    // The trimap is both input and output: grabCut replaces its probable labels with the outcome.
    // The rectangle has no effect in mask mode.
    cv::grabCut(image, trimap, cv::Rect(0, 0, working.width, working.height), backgroundModel, foregroundModel, 1,
                cv::GC_INIT_WITH_MASK);
    // GC_FGD and GC_PR_FGD are the values whose bits other than bit 1 read 1.
    cv::Mat foreground = (trimap & 0xFD) == 1;
    Contours outlines;
    cv::findContours(foreground, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    return outlines;
}

cv::Point MXMaskRefinement::toPicture(cv::Point point, const CropWindow& window, cv::Size working) {
    // Points in the right half move one column on before scaling. With x0 10, a window 640 wide
    // and a working width of 320, column 159 maps to 328 and column 160 to 332.
    if (point.x >= working.width / 2) point.x += 1;
    return {window.x0 + window.width * point.x / working.width, window.y0 + window.height * point.y / working.height};
}

void MXMaskRefinement::drawOutlines(const Contours& outlines, const CropWindow& window, cv::Size working,
                                    cv::Mat& target) {
    // The canvas wraps the matrix's own memory, so painting writes straight into target. White is
    // opaque and therefore stores 255, with lower values along antialiased edges.
    QImage canvas(target.data, target.cols, target.rows, static_cast<qsizetype>(target.step), QImage::Format_Alpha8);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Pixel centres: the same mapping as painting uses, so the outline lines up with the strokes.
    const auto at = [&](cv::Point2f p) { return QPointF(p.x + 0.5, p.y + 0.5); };
    for (const auto& outline : outlines) {
        // The first curve reads points 0 to 6, so a shorter outline has none to draw.
        if (outline.size() < 7) continue;
        std::vector<cv::Point> points;
        points.reserve(outline.size());
        for (const auto& point : outline) points.push_back(toPicture(point, window, working));
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.moveTo(at(points[0]));
        // Each curve takes the mean of points k-6 to k-3 as control point and that of k-3 to k as
        // end. With 20 points k is 6, 12 and 18; point 19 is unused and a straight line closes the
        // path.
        for (size_t k = 6; k < points.size(); k += 6) path.quadTo(at(meanOf(points, k - 6)), at(meanOf(points, k - 3)));
        path.closeSubpath();
        painter.drawPath(path);
    }
}

bool MXMaskRefinement::refine(const cv::Mat& rgb, cv::Mat& mask) {
    if (rgb.empty() || mask.empty() || rgb.type() != CV_8UC3 || mask.type() != CV_8UC1 || rgb.size() != mask.size())
        return false;
    const auto box = paintedBox(mask);
    if (!box) return false;
    const auto window = cropWindow(*box, mask.size());
    if (!window) return false;
    try {
        const Contours outlines = segmentOutlines(rgb, mask, *window);
        cv::Mat redrawn = cv::Mat::zeros(mask.size(), CV_8UC1);
        drawOutlines(outlines, *window, workingSize({window->width, window->height}), redrawn);
        // Tested before the mask is written, since an empty drawing would otherwise erase the
        // user's paint.
        if (!paintedBox(redrawn)) {
            MX_TRACE("refinement found no subject: mask kept");
            return false;
        }
        // Only even values remain: eraser marks are gone and the interior holds 254.
        cv::bitwise_and(redrawn, cv::Scalar(0xFE), mask);
        return true;
    } catch (const cv::Exception& error) {
        MX_TRACE("%s", error.what());
        MX_TRACE_FAILED();
        return false;
    }
}
