/*
 * Checks turns, mirrors, crops and the final render of the edit record against a plain model that
 * moves pixels one at a time. Steps are pushed as pending, then either accepted into the result
 * transform or cancelled; a picture rendered at any moment shows accepted and pending steps
 * together. The same steps are tried with exact matrices and with ones built from sines and
 * cosines, whose rounding errors must not reach the result. The last part writes a result file,
 * asks for the final picture through a callback and checks where four coloured quadrants end up.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/MXEditHistroy.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/JpegCodec.h"
#include "platform/UserDefaults.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"

namespace {

// ---- the steps as the user sees them, written out pixel by pixel -----------------------

enum class Step { Right, Left, MirrorLeftRight, MirrorTopBottom };

using Pixels = std::vector<std::vector<QRgb>>;  // [row][column]

// Forces alpha to 255 in every pixel, so that comparisons depend on colour alone and not on the
// image format a render returns.
Pixels pixelsOf(const QImage& image) {
    Pixels pixels(image.height(), std::vector<QRgb>(image.width()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) pixels[y][x] = image.pixel(x, y) | 0xff000000u;
    return pixels;
}

// Where each pixel lands on screen: a right turn takes the left column to the top row.
Pixels applied(const Pixels& in, Step step) {
    // Reads the width from the first row, so the picture must have at least one.
    const int h = static_cast<int>(in.size());
    const int w = static_cast<int>(in[0].size());
    const bool swap = step == Step::Right || step == Step::Left;
    // A quarter turn exchanges rows and columns: a picture of 3 rows by 5 columns becomes 5 rows
    // by 3 columns.
    Pixels out(swap ? w : h, std::vector<QRgb>(swap ? h : w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            switch (step) {
                // With h = 3, the top left pixel (row 0, column 0) goes to row 0, column 2, the
                // top right corner.
                case Step::Right: out[x][h - 1 - y] = in[y][x]; break;
                // With w = 5, the top left pixel goes to row 4, column 0, the bottom left corner.
                case Step::Left: out[w - 1 - x][y] = in[y][x]; break;
                case Step::MirrorLeftRight: out[y][w - 1 - x] = in[y][x]; break;
                case Step::MirrorTopBottom: out[h - 1 - y][x] = in[y][x]; break;
            }
        }
    }
    return out;
}

QTransform exactStep(Step step) {
    switch (step) {
        case Step::Right: return MXEditHistroyElement::rightTurn();
        case Step::Left: return MXEditHistroyElement::leftTurn();
        case Step::MirrorLeftRight: return MXEditHistroyElement::mirrorLeftRight();
        case Step::MirrorTopBottom: return MXEditHistroyElement::mirrorTopBottom();
    }
    return {};
}

// The same steps built the way a screen builds them, from sin and cos in single precision.
QTransform floatStep(Step step) {
    // In single precision this angle is slightly larger than a true quarter turn, so its cosine is
    // about -4.4e-8 instead of 0. That residue is what the tests feed in to see that it gets
    // rounded away.
    const float quarter = static_cast<float>(M_PI / 2);
    auto rotation = [](float angle) {
        // Arguments are m11, m12, m21, m22 and the offsets. Qt maps x to m11 * x + m21 * y, and y
        // points down, so a positive angle turns to the right on screen.
        return QTransform(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0);
    };
    switch (step) {
        case Step::Right: return rotation(quarter);
        case Step::Left: return rotation(-quarter);
        // Mirrors need no angle and have no rounding error, so the exact matrix serves for both
        // variants.
        default: return exactStep(step);
    }
}

// A 5 x 3 picture in which every pixel differs, so any wrong move shows.
QImage asymmetricPicture() {
    QImage image(5, 3, QImage::Format_RGB32);
    // Red rises by 40 per column and green by 80 per row, so a colour tells where its pixel came
    // from. Blue falls by 13 per pixel to 200 - 13 * 14 = 18, which keeps every channel within a
    // byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(40 * x + 10, 80 * y + 5, 200 - 13 * (x + 5 * y)));
    return image;
}

struct SequenceCase {
    const char* label;
    std::vector<Step> steps;
    // True when the steps cancel out; the tests then also demand the exact starting state, not
    // just matching pixels.
    bool identity;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.label; }

class EditSequenceTest : public ::testing::TestWithParam<SequenceCase> {
protected:
    // Runs the steps one after another through the pixel model, which shares no code with the
    // transforms under test.
    Pixels expectedPixels() const {
        Pixels expected = pixelsOf(asymmetricPicture());
        for (Step step : GetParam().steps) expected = applied(expected, step);
        return expected;
    }

    // The order of these members matters: each is built from ones declared above it, and
    // destruction runs the other way, so the history goes first while its file manager and queue
    // still exist.
    testing_support::TempDir docs_;
    platform::UserDefaults defaults_{docs_.file("settings.ini")};
    QSFileManager files_{docs_.file("Documents"), defaults_};
    MXThreadQueue queue_;
    MXEditHistroy history_{files_, queue_};
};

TEST_P(EditSequenceTest, AcceptedStepsTurnThePictureByWholePixels) {
    for (const auto& makeStep : {exactStep, floatStep}) {
        // The second round starts from a clean record; otherwise the float steps would be added to
        // the turns of the exact round.
        history_.resetValues();
        for (Step step : GetParam().steps) {
            history_.pushEditElement(MXEditHistroyElement(makeStep(step)));
            history_.concatTransform();
        }
        const platform::Image shown = history_.getProcessedImage(platform::Image(asymmetricPicture()), false);
        EXPECT_EQ(pixelsOf(shown.pixels()), expectedPixels());
        if (GetParam().identity) {
            // QTransform compares its elements exactly, so even a leftover of 4e-8 from the float
            // steps would fail here.
            EXPECT_EQ(history_.resultTransform(), QTransform());
        }
    }
}

TEST_P(EditSequenceTest, PendingStepsRenderLikeAcceptedOnesAndCancelDropsThem) {
    // The steps are pushed without being accepted, so the picture below can only come out right if
    // rendering includes the pending ones.
    for (Step step : GetParam().steps) history_.pushEditElement(MXEditHistroyElement(floatStep(step)));
    EXPECT_EQ(pixelsOf(history_.getProcessedImage(platform::Image(asymmetricPicture()), false).pixels()),
              expectedPixels());
    // One call drops all pending steps, however many were pushed, and since nothing was accepted
    // the picture is back at its start.
    history_.cancelTransform();
    EXPECT_EQ(history_.pendingSteps(), 0u);
    EXPECT_EQ(pixelsOf(history_.getProcessedImage(platform::Image(asymmetricPicture()), false).pixels()),
              pixelsOf(asymmetricPicture()));
}

TEST_P(EditSequenceTest, TheCropRectangleFollowsTheTurnsWithoutDrift) {
    // A rectangle marks pixels: after the steps it must cover the same pixels of the picture.
    const QSizeF size(5, 3);
    QRectF rect(1, 0, 2, 1);  // pixels (1,0) and (2,0)
    QSizeF current = size;
    for (Step step : GetParam().steps) {
        // The mapping needs the picture size before the step, so the rectangle is updated first
        // and the size after it. For a right turn of the 5 x 3 picture, (1, 0, 2, 1) becomes (2,
        // 1, 1, 2) in a picture of 3 x 5.
        rect = MXEditHistroyElement::mapCropRect(rect, current, floatStep(step));
        current = MXEditHistroyElement::turnedSize(current, exactStep(step));
    }
    // A grid of the same shape with just the two covered pixels set to non-zero values; moving it
    // with the pixel model shows where the rectangle has to be.
    Pixels marked(3, std::vector<QRgb>(5, 0));
    marked[0][1] = 1;
    marked[0][2] = 2;
    for (Step step : GetParam().steps) marked = applied(marked, step);
    // Starts as a null rectangle, which a union ignores, and grows by the unit square of each
    // marked pixel.
    QRectF expected;
    for (size_t y = 0; y < marked.size(); ++y)
        for (size_t x = 0; x < marked[y].size(); ++x)
            if (marked[y][x]) expected |= QRectF(x, y, 1, 1);
    EXPECT_EQ(rect, expected);
    if (GetParam().identity) {
        EXPECT_EQ(rect, QRectF(1, 0, 2, 1));
    }
}

// The sequences marked true must return to the start. In MixedBackToStart a right turn followed by
// a mirror is itself a mirror along a diagonal, and doing that twice cancels it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EditSequenceTest,
    ::testing::Values(
        SequenceCase{"RightThenLeft", {Step::Right, Step::Left}, true},
        SequenceCase{"FourRights", {Step::Right, Step::Right, Step::Right, Step::Right}, true},
        SequenceCase{"MirrorLeftRightTwice", {Step::MirrorLeftRight, Step::MirrorLeftRight}, true},
        SequenceCase{"MirrorTopBottomTwice", {Step::MirrorTopBottom, Step::MirrorTopBottom}, true},
        SequenceCase{"OneRight", {Step::Right}, false}, SequenceCase{"OneLeft", {Step::Left}, false},
        SequenceCase{"RightThenMirror", {Step::Right, Step::MirrorLeftRight}, false},
        SequenceCase{"Mixed",
                     {Step::Right, Step::MirrorLeftRight, Step::Left, Step::MirrorTopBottom, Step::Right, Step::Right},
                     false},
        SequenceCase{"MixedBackToStart",
                     {Step::Right, Step::MirrorTopBottom, Step::Right, Step::MirrorTopBottom},
                     true}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.label); });

TEST(EditTurnTest, AQuarterTurnOfAFullSizePictureSwapsItsSidesExactly) {
    QImage full(1936, 2580, QImage::Format_RGB32);
    full.fill(Qt::gray);
    // Even in double precision cos(M_PI / 2) is about 6e-17 and not 0. On sides this long a
    // residue must not add a row or column through rounding up the bounds.
    const QTransform fromFloats(std::cos(M_PI / 2), std::sin(M_PI / 2), -std::sin(M_PI / 2), std::cos(M_PI / 2), 0, 0);
    EXPECT_EQ(MXEditHistroy::renderThrough(platform::Image(full), fromFloats).pixels().size(), QSize(2580, 1936));
    EXPECT_EQ(MXEditHistroy::renderThrough(platform::Image(full), MXEditHistroyElement::mirrorTopBottom()).pixels().size(),
              QSize(1936, 2580));
}

TEST(EditTurnTest, ARightTurnMovesATopLeftCropToTheTopRight) {
    // The turned picture is 852 wide. The crop's top edge becomes its right edge, so its left edge
    // is at 852 - 0 - 50 = 802, its top at 0, and its sides change places.
    const QRectF moved = MXEditHistroyElement::mapCropRect(QRectF(0, 0, 100, 50), QSizeF(640, 852),
                                                           MXEditHistroyElement::rightTurn());
    EXPECT_EQ(moved, QRectF(802, 0, 50, 100));
}

// ---- the edit record --------------------------------------------------------------------

class EditHistoryTest : public ::testing::Test {
protected:
    testing_support::TempDir docs_;
    platform::UserDefaults defaults_{docs_.file("settings.ini")};
    QSFileManager files_{docs_.file("Documents"), defaults_};
    MXThreadQueue queue_;
    MXEditHistroy history_{files_, queue_};
};

// Stands in for the crop screen: a test sets the three fields and the history reads them back
// through the interface.
class FakeCropView : public MXEditHistroyCropView {
public:
    QSizeF pictureSize;
    QRectF rect;
    bool cropped = false;
    QSizeF cropPictureSize() const override { return pictureSize; }
    QRectF cropRect() const override { return rect; }
    bool hasCroppedPicture() const override { return cropped; }
};

TEST_F(EditHistoryTest, TwoAcceptedTurnsAndACancelledOneLeaveTheHalfTurn) {
    history_.pushEditElement(MXEditHistroyElement(floatStep(Step::Right)));
    history_.pushEditElement(MXEditHistroyElement(floatStep(Step::Right)));
    // Accepts both pending turns in one call, which also empties the pending list, so the later
    // cancel can reach only the third turn.
    history_.concatTransform();
    history_.pushEditElement(MXEditHistroyElement(floatStep(Step::Right)));
    history_.cancelTransform();
    // Two quarter turns make (-1, 0, 0, -1) exactly, with no trace of the float cosines.
    EXPECT_EQ(history_.resultTransform(), QTransform(-1, 0, 0, -1, 0, 0));
}

TEST_F(EditHistoryTest, ResetForgetsEverythingAndEditsDropTheCachedPicture) {
    FakeCropView view;
    history_.set_pCropableView(&view);
    // Every value is moved away from its default first, so that a reset which misses one of them
    // is noticed.
    history_.setFilterType(30);
    history_.setOriginFilterType(12);
    history_.set_oOriginalCropRect(QRectF(1, 2, 3, 4));
    history_.pushEditElement(MXEditHistroyElement(exactStep(Step::Right)));
    history_.concatTransform();
    history_.set_pResultImage(platform::Image(asymmetricPicture()));
    history_.resetValues();
    EXPECT_EQ(history_.filterType(), 0);
    EXPECT_EQ(history_.originFilterType(), 0);
    EXPECT_EQ(history_.resultTransform(), QTransform());
    EXPECT_TRUE(history_.originalCropRect().isNull());
    EXPECT_TRUE(history_.resultImage().isNull());
    EXPECT_EQ(history_.cropableView(), nullptr);

    // The cached picture is put back before each kind of edit, so each null check proves that this
    // edit alone drops it. A kept picture would show the state before the edit.
    history_.set_pResultImage(platform::Image(asymmetricPicture()));
    history_.setFilterType(3);
    EXPECT_TRUE(history_.resultImage().isNull());
    history_.set_pResultImage(platform::Image(asymmetricPicture()));
    history_.pushEditElement(MXEditHistroyElement(exactStep(Step::Left)));
    EXPECT_TRUE(history_.resultImage().isNull());
}

struct CropScaleCase {
    const char* label;
    bool cropped;
    // Size of the picture as the view shows it, the units in which rect is given; full is the size
    // of the picture that gets cropped.
    QSizeF shown;
    QRectF rect;
    QSize full;
    QRectF expected;
};

void PrintTo(const CropScaleCase& c, std::ostream* os) { *os << c.label; }

class EditCropScaleTest : public ::testing::TestWithParam<CropScaleCase> {};

// Fills in only the crop part of the plan, since the scaling is a pure calculation on the plan and
// the full size.
TEST_P(EditCropScaleTest, ScalesTheShownCropToTheFullPicture) {
    MXEditHistroy::RenderPlan plan;
    plan.cropped = GetParam().cropped;
    plan.cropPictureSize = GetParam().shown;
    plan.cropRect = GetParam().rect;
    EXPECT_EQ(MXEditHistroy::scaledCropRect(plan, GetParam().full), GetParam().expected);
}

// In the first case the left edge is 48 * 5.375 = 258 and the right edge 168 * 5.375 = 903, which
// gives the width 645. Without a crop, or with a shown size of zero that allows no scale, the
// result is the null rectangle, meaning that nothing is cut.
INSTANTIATE_TEST_SUITE_P(
    Crops, EditCropScaleTest,
    ::testing::Values(
        // k = 2580 / 480 = 5.375
        CropScaleCase{"ScreenToResultFile", true, QSizeF(360, 480), QRectF(48, 96, 120, 160), QSize(1936, 2580),
                      QRectF(258, 516, 645, 860)},
        // Edges round on their own: the whole shown picture is the whole full picture.
        CropScaleCase{"WholePicture", true, QSizeF(480, 640), QRectF(0, 0, 480, 640), QSize(3024, 4032),
                      QRectF(0, 0, 3024, 4032)},
        CropScaleCase{"NotCropped", false, QSizeF(480, 640), QRectF(0, 0, 100, 100), QSize(3024, 4032), QRectF()},
        CropScaleCase{"ViewWithoutPicture", true, QSizeF(0, 0), QRectF(0, 0, 100, 100), QSize(3024, 4032), QRectF()}),
    [](const ::testing::TestParamInfo<CropScaleCase>& info) { return std::string(info.param.label); });

// ---- the final render from the result file ------------------------------------------------

// Four quadrants of their own colour: every turn and mirror puts them somewhere else.
const QRgb kQuadrants[4] = {qRgb(220, 40, 40), qRgb(40, 200, 60), qRgb(40, 60, 220), qRgb(235, 235, 235)};

QImage quadrantPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(kQuadrants[0]));           // top left
    // Taking width - width / 2 gives an odd column to the right half, so the four rectangles cover
    // the picture without a gap; the height is split the same way.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(kQuadrants[1]));  // top right
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(kQuadrants[2]));  // bottom left
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(kQuadrants[3]));
    return image;
}

// Gets the expected colour from the filter itself by running it on a flat picture and reading a
// pixel away from the border, so the tests need no colour values of their own for a filter.
QRgb filteredColour(QRgb colour, engine::MXFilterType filter) {
    QImage flat(16, 16, QImage::Format_RGB32);
    flat.fill(colour);
    return engine::MXFilter::applyFilterUIImage(platform::Image(flat), filter, false).pixels().pixel(8, 8);
}

void expectColourNear(QRgb actual, QRgb expected, const char* where) {
    // A tolerance of 8 levels absorbs the loss of JPEG coding in the result file, yet is far
    // smaller than the difference between the quadrant colours before filtering.
    EXPECT_NEAR(qRed(actual), qRed(expected), 8) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 8) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 8) << where;
}

class FinalRenderTest : public EditHistoryTest {
protected:
    void writeResultFile(const QImage& picture) {
        // Creates the folder first, so that the write does not depend on an earlier step having
        // made it.
        QDir().mkpath(files_.absolutePath("instance/result"));
        // An ASSERT inside a helper only leaves the helper; the calling test goes on and fails
        // later at its own checks.
        ASSERT_TRUE(files_.saveData(platform::JpegCodec::encode(picture, 1.0f), MXEditHistroy::resultFilePath()));
    }

    // Turns the callback into a plain return value. The picture is stored under the lock before
    // the flag is set, so a set flag means that the picture is there.
    platform::Image finalImage() {
        std::atomic<bool> done{false};
        platform::Image delivered;
        std::mutex mutex;
        history_.getFinalImage([&](const platform::Image& picture) {
            std::lock_guard lock(mutex);
            delivered = picture;
            done = true;
        });
        // Keeps the main queue running while it waits, for up to 60 seconds. A callback that never
        // comes is reported here and a null picture is returned.
        EXPECT_TRUE(testing_support::pumpUntil([&] { return done.load(); }, 60000));
        std::lock_guard lock(mutex);
        return delivered;
    }
};

TEST_F(FinalRenderTest, TurnsFiltersAndCropsTheFullSizeResult) {
    constexpr engine::MXFilterType kTableFilter = 29;
    writeResultFile(quadrantPicture(3024, 4032));
    // The screen shows a 480 x 640 preview; after one right turn it is 640 x 480 and the crop
    // takes its middle half.
    FakeCropView view;
    view.pictureSize = QSizeF(640, 480);
    view.rect = QRectF(160, 120, 320, 240);
    view.cropped = true;
    history_.set_pCropableView(&view);
    history_.setFilterType(kTableFilter);
    // The float version of the turn is used, so rounding residue passes through the whole final
    // render as well.
    history_.pushEditElement(MXEditHistroyElement(floatStep(Step::Right)));
    history_.concatTransform();

    const platform::Image picture = finalImage();
    ASSERT_FALSE(picture.isNull());
    // k = 4032 / 640 = 6.3: the crop is 2016 x 1512 from (1008, 756) of the turned 4032 x 3024.
    const QImage pixels = picture.pixels();
    ASSERT_EQ(pixels.size(), QSize(2016, 1512));
    // Turned right: bottom left comes to the top left, top left to the top right, and so on.
    expectColourNear(pixels.pixel(500, 400), filteredColour(kQuadrants[2], kTableFilter), "top left");
    // Crop pixel (1500, 400) is (2508, 1156) in the turned picture, right of its centre column
    // 2016 and above its centre row 1512, the quarter where the original top left lands.
    expectColourNear(pixels.pixel(1500, 400), filteredColour(kQuadrants[0], kTableFilter), "top right");
    expectColourNear(pixels.pixel(500, 1100), filteredColour(kQuadrants[3], kTableFilter), "bottom left");
    expectColourNear(pixels.pixel(1500, 1100), filteredColour(kQuadrants[1], kTableFilter), "bottom right");
    // The quadrant borders sit where the crop puts them: the middle of the crop.
    expectColourNear(pixels.pixel(1004, 752), filteredColour(kQuadrants[2], kTableFilter), "just above the centre");
    // The centre of the turned picture is (2016, 1512), which is (1008, 756) inside the crop. The
    // two probes lie 4 pixels to either side, so an offset of more than a few pixels changes a
    // colour.
    expectColourNear(pixels.pixel(1012, 760), filteredColour(kQuadrants[1], kTableFilter), "just below the centre");

    EXPECT_EQ(history_.resultImage().pixels().size(), QSize(2016, 1512));  // kept for saving and sharing
}

// The render cuts the crop out before turning (and before filtering, for filters that map
// each pixel on its own); the pixels must be those of filtering, turning and cropping the whole.
TEST(FinalRenderOrderTest, CuttingEarlyGivesThePixelsOfTheWholeRender) {
    // Neighbouring pixels differ in this pattern, so even a shift by one pixel between the two
    // ways of rendering would show.
    QImage textured(240, 320, QImage::Format_RGB32);
    for (int y = 0; y < textured.height(); ++y)
        for (int x = 0; x < textured.width(); ++x) textured.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x * y) % 256));
    const platform::Image picture(textured);
    // Qt applies the left factor of a product first, so the second entry turns left and then
    // mirrors, a combination that no single step gives.
    const QTransform turns[] = {MXEditHistroyElement::rightTurn(),
                                MXEditHistroyElement::leftTurn() * MXEditHistroyElement::mirrorTopBottom(),
                                MXEditHistroyElement::mirrorLeftRight(), QTransform()};
    for (const engine::MXFilterType filter : {0, 1, 11, 13, 29, 45}) {
        for (const QTransform& turn : turns) {
            for (const bool cropped : {true, false}) {
                SCOPED_TRACE(testing::Message() << "filter " << filter << " turn " << turn.m11() << turn.m12() << turn.m21()
                                                << turn.m22() << " cropped " << cropped);
                MXEditHistroy::RenderPlan plan;
                plan.filter = filter;
                plan.transform = turn;
                plan.cropped = cropped;
                const bool swapped = MXEditHistroyElement::swapsSides(turn);
                plan.cropPictureSize = swapped ? QSizeF(160, 120) : QSizeF(120, 160);  // the turned picture at half size
                // Ends at 105 across and 100 down, inside both 160 x 120 and 120 x 160, so one
                // rectangle serves all the turns. Doubled to full size it is 150 x 180 from (60,
                // 20).
                plan.cropRect = QRectF(30, 10, 75, 90);
                const QRectF crop = MXEditHistroy::scaledCropRect(plan, picture.pixels().size());
                // The reference takes the slow way: filter the whole picture, turn it, and only
                // then crop.
                const platform::Image whole = MXEditHistroy::renderThrough(MXEditHistroy::applyFilter(picture, filter), turn);
                const QImage expected = cropped ? MXEditHistroy::cropToFrame(crop, whole).pixels() : whole.pixels();
                const QImage actual = MXEditHistroy::renderFinal(plan, picture).pixels();
                ASSERT_EQ(actual.size(), cropped ? QSize(150, 180) : (swapped ? QSize(320, 240) : QSize(240, 320)));
                // Demands equality without a tolerance, which is possible because no JPEG coding
                // takes part here.
                EXPECT_EQ(pixelsOf(actual), pixelsOf(expected));
            }
        }
    }
}

TEST_F(FinalRenderTest, WithoutFilterOrCropTheWholeResultIsTurned) {
    writeResultFile(quadrantPicture(600, 800));
    // The step stays pending, so this also shows that the final render does not need it to be
    // accepted first.
    history_.pushEditElement(MXEditHistroyElement(exactStep(Step::MirrorLeftRight)));
    const platform::Image picture = finalImage();
    ASSERT_EQ(picture.pixels().size(), QSize(600, 800));
    // With no filter set the colours are compared directly: after the mirror the original top
    // right quadrant stands at the top left.
    expectColourNear(picture.pixels().pixel(100, 100), kQuadrants[1], "top left");
    expectColourNear(picture.pixels().pixel(500, 700), kQuadrants[2], "bottom right");
}

TEST_F(FinalRenderTest, AMissingOrDamagedResultFileGivesNoPicture) {
    // The callback has to run with a null picture even when there is no file, since the helper
    // fails if it is never called.
    EXPECT_TRUE(finalImage().isNull());
    QDir().mkpath(files_.absolutePath("instance/result"));
    ASSERT_TRUE(files_.saveData(QByteArray("not a picture"), MXEditHistroy::resultFilePath()));
    EXPECT_TRUE(finalImage().isNull());
    // A failed render must not leave anything in the cache that could later be saved or shared.
    EXPECT_TRUE(history_.resultImage().isNull());
}

}  // namespace
