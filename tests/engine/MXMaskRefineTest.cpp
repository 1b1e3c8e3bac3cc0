/*
 * Checks mask refinement against subjects whose exact outline is known. A known subject is grown
 * into a rough painted mask, refined in place, and scored by how well the painted area overlaps
 * the true one, so a test fails if the outline doesn't tighten enough. Other tests feed masks that
 * have to be turned down with their bytes unchanged, or check the box, crop, size and trimap
 * helpers alone with small numbers. In a mask 254 is paint and 1 is an eraser mark, which is why
 * overlap counts values above 2.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <opencv2/imgproc.hpp>

#include "engine/MXMaskRefinement.h"
#include "engine/filter/MXFilter.h"
#include "platform/SampleScene.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 852;

// A frame of the sample scene as packed R, G, B, and its subject as a 0/255 mask.
struct SubjectFrame {
    cv::Mat rgb;
    cv::Mat subject;
};

SubjectFrame sampleFrame(int index) {
    static const platform::SampleScene scene(QSize(kWidth, kHeight));
    const QImage frame = scene.frame(index).convertToFormat(QImage::Format_RGB888);
    const QImage mask = scene.subjectMask(index);
    SubjectFrame out;
    out.rgb = cv::Mat(kHeight, kWidth, CV_8UC3);
    // Rows are copied one at a time because QImage may pad its scan lines, while this Mat's rows
    // are packed at 640 * 3 = 1920 bytes.
    for (int y = 0; y < kHeight; ++y) std::memcpy(out.rgb.ptr(y), frame.constScanLine(y), kWidth * 3);
    // This header only borrows the pixels of mask, with Qt's own row length as step. The threshold
    // below writes into a new buffer, so the returned subject doesn't depend on mask staying
    // alive.
    cv::Mat grey(kHeight, kWidth, CV_8UC1, const_cast<uchar*>(mask.constBits()), mask.bytesPerLine());
    cv::threshold(grey, out.subject, 127, 255, cv::THRESH_BINARY);
    return out;
}

// What a user paints roughly: the subject grown by `margin` pixels, fully painted.
cv::Mat roughMask(const cv::Mat& subject, int margin) {
    cv::Mat rough;
    // A margin of 12 gives a 25 x 25 ellipse, reaching 12 pixels to each side of its centre. The
    // dilated 255s are then lowered to 254, because 255 would fail the even-value check.
    cv::dilate(subject, rough, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * margin + 1, 2 * margin + 1}));
    rough.setTo(254, rough != 0);
    return rough;
}

double iou(const cv::Mat& mask, const cv::Mat& subject) {
    const cv::Mat painted = mask > 2;
    const cv::Mat truth = subject != 0;
    const double both = cv::countNonZero(painted & truth);
    const double either = cv::countNonZero(painted | truth);
    // Shared area over combined area: a 150-pixel mask covering a whole 100-pixel subject scores
    // 0.67. Two empty masks score 0 instead of dividing by zero.
    return either > 0 ? both / either : 0;
}

bool onlyEvenValues(const cv::Mat& mask) {
    cv::Mat odd;
    cv::bitwise_and(mask, cv::Scalar(1), odd);
    return cv::countNonZero(odd) == 0;
}

// A blob-shaped subject of its own colours (with grain) laid over the sample room's texture.
SubjectFrame blobOnRoom() {
    SubjectFrame frame = sampleFrame(0);
    frame.subject = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    // The tilted ellipse reaches up to about y = 232 and the circle down to y = 280, so the two
    // shapes join into one region.
    cv::ellipse(frame.subject, {300, 420}, {110, 190}, 10, 0, 360, cv::Scalar(255), cv::FILLED);
    cv::circle(frame.subject, {330, 210}, 70, cv::Scalar(255), cv::FILLED);
    cv::Mat subjectPixels(kHeight, kWidth, CV_8UC3);
    cv::randu(subjectPixels, cv::Scalar(30, 150, 60), cv::Scalar(70, 200, 110));
    subjectPixels.copyTo(frame.rgb, frame.subject);
    return frame;
}

TEST(MaskRefine, RefinedMaskOverlapsAGeneratedSubjectOnTheTexturedRoom) {
    const SubjectFrame frame = blobOnRoom();
    cv::Mat mask = roughMask(frame.subject, 12);
    const double before = iou(mask, frame.subject);
    // A refusal stops the test here, since the checks below would otherwise score the rough mask.
    ASSERT_TRUE(MXMaskRefinement::refine(frame.rgb, mask));
    EXPECT_GE(iou(mask, frame.subject), 0.9) << "rough mask IoU " << before;
    EXPECT_TRUE(onlyEvenValues(mask));
}

// The scene's figure (striped shirt, dark hair and legs against bricks and tiles) is harder: the
// outline at 320 pixels after one iteration lands near 0.85 to 0.88.
class MaskRefineOnSampleScene : public testing::TestWithParam<int> {};

TEST_P(MaskRefineOnSampleScene, RefinedMaskFollowsTheFigureBetterThanThePaint) {
    const SubjectFrame frame = sampleFrame(GetParam());
    ASSERT_GT(cv::countNonZero(frame.subject), 1000);
    cv::Mat mask = roughMask(frame.subject, 10);
    const double before = iou(mask, frame.subject);
    ASSERT_TRUE(MXMaskRefinement::refine(frame.rgb, mask));
    const double after = iou(mask, frame.subject);
    EXPECT_GE(after, 0.84) << "rough mask IoU " << before;
    // The gain is checked as well as the final score, so a rough mask that already scored well
    // can't pass by being left alone.
    EXPECT_GE(after - before, 0.07);
    EXPECT_TRUE(onlyEvenValues(mask));
}

INSTANTIATE_TEST_SUITE_P(Frames, MaskRefineOnSampleScene, testing::Values(1, 2, 3));

TEST(MaskRefine, ThroughTheFilterClassRewritesTheMaskContext) {
    const SubjectFrame frame = sampleFrame(1);
    cv::Mat rough = roughMask(frame.subject, 10);
    // The image wraps the bytes of rough without copying, with 640 bytes per row. What the filter
    // writes to the context therefore shows up in rough, which is what gets scored.
    QImage context(rough.data, kWidth, kHeight, kWidth, QImage::Format_Alpha8);
    engine::MXFilter::autoRefinement(frame.rgb, &context);
    EXPECT_GE(iou(rough, frame.subject), 0.84);
    engine::MXFilter::autoRefinement(frame.rgb, nullptr);  // no context: nothing
    engine::MXFilter::autoRefinement(cv::Mat(), &context);
}

struct UnchangedCase {
    const char* name;
    // Receives an all-zero mask and paints the case onto it.
    std::function<void(cv::Mat&)> paint;
};

class MaskRefineKeepsMask : public testing::TestWithParam<UnchangedCase> {};

TEST_P(MaskRefineKeepsMask, LeavesItAsItWasWithoutThrowing) {
    const SubjectFrame frame = sampleFrame(1);
    cv::Mat mask = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    GetParam().paint(mask);
    // A clone is needed because a plain Mat copy shares its pixels and would change along with
    // mask.
    const cv::Mat before = mask.clone();
    EXPECT_NO_THROW(EXPECT_FALSE(MXMaskRefinement::refine(frame.rgb, mask)));
    EXPECT_EQ(cv::countNonZero(mask != before), 0);
}

// Each mask lacks something refinement needs: any paint, any unpainted background, or a painted
// area with enough extent. The 5 x 5 spot is smaller than the 5 x 6 box that cropWindow turns
// down.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskRefineKeepsMask,
    testing::Values(UnchangedCase{"Blank", [](cv::Mat&) {}},
                    UnchangedCase{"FullyPainted", [](cv::Mat& m) { m.setTo(254); }},
                    UnchangedCase{"OnlyEraserMarks", [](cv::Mat& m) { m(cv::Rect(100, 100, 200, 200)).setTo(1); }},
                    UnchangedCase{"TinySpot", [](cv::Mat& m) { m(cv::Rect(300, 300, 5, 5)).setTo(254); }},
                    UnchangedCase{"SingleRow", [](cv::Mat& m) { m(cv::Rect(100, 300, 300, 1)).setTo(254); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskRefine, EraserMarksDoNotCountAsPaint) {
    cv::Mat mask = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    mask(cv::Rect(200, 300, 100, 150)).setTo(254);
    mask(cv::Rect(10, 10, 30, 30)).setTo(1);    // erased far away
    mask(cv::Rect(230, 350, 20, 20)).setTo(1);  // erased hole inside
    const auto box = MXMaskRefinement::paintedBox(mask);
    ASSERT_TRUE(box);
    // Had the far eraser mark counted, the box would start at (10, 10) and measure 290 x 440.
    EXPECT_EQ(*box, cv::Rect(200, 300, 100, 150));
}

TEST(MaskRefine, CropWindowAndWorkingSize) {
    // The longer side is brought down to 320 and the other follows: 308 * 320 / 508 = 194. Crops
    // already within 320 keep their size.
    EXPECT_EQ(MXMaskRefinement::workingSize({308, 508}), cv::Size(194, 320));
    EXPECT_EQ(MXMaskRefinement::workingSize({100, 96}), cv::Size(100, 96));
    EXPECT_EQ(MXMaskRefinement::workingSize({640, 320}), cv::Size(320, 160));
    // A 93 x 89 painted box with the margin of 4 gives a 101 x 97 crop, used as 100 x 96.
    const auto inner = MXMaskRefinement::cropWindow(cv::Rect(50, 60, 93, 89), {kWidth, kHeight});
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->x0, 46);
    EXPECT_EQ(inner->y0, 56);
    EXPECT_EQ(inner->width, 100);
    EXPECT_EQ(inner->height, 96);
    const auto corner = MXMaskRefinement::cropWindow(cv::Rect(2, 1, 40, 40), {kWidth, kHeight});
    ASSERT_TRUE(corner);
    // The margin of 4 would put this corner at (-2, -3), so it is held at the picture's edge.
    EXPECT_EQ(corner->x0, 0);
    EXPECT_EQ(corner->y0, 0);
    EXPECT_FALSE(MXMaskRefinement::cropWindow(cv::Rect(10, 10, 5, 6), {kWidth, kHeight})) << "sides adding to 9";
    EXPECT_TRUE(MXMaskRefinement::cropWindow(cv::Rect(10, 10, 5, 7), {kWidth, kHeight}));
}

TEST(MaskRefine, TrimapMarksInsideAndTheOuterBand) {
    cv::Mat painted = cv::Mat::zeros(60, 60, CV_8UC1);
    painted(cv::Rect(20, 20, 20, 20)).setTo(255);
    const cv::Mat trimap = MXMaskRefinement::buildTrimap(painted);
    EXPECT_EQ(trimap.at<uint8_t>(30, 30), cv::GC_PR_FGD);
    // Arguments are row, then column. Column 17 lies 3 pixels left of the square and is probable
    // background; column 10 lies 10 pixels away and is certain background.
    EXPECT_EQ(trimap.at<uint8_t>(30, 17), cv::GC_PR_BGD);
    EXPECT_EQ(trimap.at<uint8_t>(30, 10), cv::GC_BGD);
    EXPECT_TRUE(MXMaskRefinement::hasSamples(trimap));
    // GrabCut needs samples of both foreground and background, and this trimap has no background
    // at all.
    EXPECT_FALSE(MXMaskRefinement::hasSamples(cv::Mat(10, 10, CV_8UC1, cv::Scalar(cv::GC_PR_FGD))));
}

TEST(MaskRefine, TwoSeparateRegionsKeepBothOutlines) {
    SubjectFrame frame = blobOnRoom();
    cv::Mat second = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    // The gap to the first blob is wide enough that growing both by 12 pixels doesn't join them.
    cv::circle(second, {540, 720}, 60, cv::Scalar(255), cv::FILLED);
    cv::Mat pixels(kHeight, kWidth, CV_8UC3);
    cv::randu(pixels, cv::Scalar(30, 150, 60), cv::Scalar(70, 200, 110));
    pixels.copyTo(frame.rgb, second);
    frame.subject |= second;
    cv::Mat mask = roughMask(frame.subject, 12);
    ASSERT_TRUE(MXMaskRefinement::refine(frame.rgb, mask));
    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(mask > 2, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    // Only outer outlines are retrieved, so holes don't count, but a stray speck or a bridge
    // between the regions would change the number.
    EXPECT_EQ(outlines.size(), 2u);
    EXPECT_GE(iou(mask, frame.subject), 0.9);
}

}  // namespace
