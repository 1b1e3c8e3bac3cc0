/*
 * Checks how the picture view cuts, shows and drops its crop. The test picture has a colour for
 * each half, so a sampled pixel tells which part is on view. setCropRect() cuts a piece and keeps
 * it, snapshot() shows that piece stretched to the bounds, and a new picture appears only after
 * refreshCropImage() or clearCropRect(). The last test follows the crop into the edit history's
 * render plan.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "editor/CropableView.h"
#include "engine/MXEditHistroy.h"
#include "foundation/MXThreadQueue.h"
#include "foundation/QSFileManager.h"
#include "platform/UserDefaults.h"
#include "tests/support/TempDir.h"

namespace {

const QColor kLeft(200, 30, 30);
const QColor kRight(30, 30, 200);
const QColor kOther(30, 180, 30);

// 40 x 30: left half red, right half blue.
platform::Image halves(const QColor& left = kLeft, const QColor& right = kRight) {
    QImage image(40, 30, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 30, left);
    painter.fillRect(20, 0, 20, 30, right);
    return platform::Image(image);
}

QColor colourAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST(CropableViewTest, ACropRectangleCutsThePictureAndTheViewShowsTheCut) {
    CropableView view(QRectF(0, 0, 80, 60));
    view.setImage(halves());
    // The cut covers columns 10 to 29 and the colours meet at column 20, so its first ten columns
    // are red and its last ten blue.
    view.setCropRect(QRectF(10, 5, 20, 10));

    const QImage crop = view._pCropedimage().pixels();
    ASSERT_EQ(crop.size(), QSize(20, 10));
    EXPECT_EQ(colourAt(crop, 2, 5), kLeft);
    EXPECT_EQ(colourAt(crop, 17, 5), kRight);
    EXPECT_TRUE(view.hasCroppedPicture());
    // This is the size of the whole picture, not of the cut. The render plan needs it to scale the
    // crop to another resolution.
    EXPECT_EQ(view.cropPictureSize(), QSizeF(40, 30));

    // Stretched to the bounds: the cut's two halves fill the view's two halves.
    const QImage shown = view.snapshot(1.0);
    ASSERT_EQ(shown.size(), QSize(80, 60));
    EXPECT_EQ(colourAt(shown, 10, 30), kLeft);
    EXPECT_EQ(colourAt(shown, 70, 30), kRight);
}

TEST(CropableViewTest, ARectangleOfNoSizeKeepsThePictureItself) {
    CropableView view(QRectF(0, 0, 40, 30));
    view.setImage(halves());
    view.setCropRect(QRectF(5, 5, 0, 0));
    // Equal cache keys mean the same shared pixel data, so no copy was made.
    EXPECT_EQ(view._pCropedimage().pixels().cacheKey(), view.image().pixels().cacheKey());
    EXPECT_EQ(view.cropRect(), QRectF(5, 5, 0, 0));
}

TEST(CropableViewTest, PartsOfTheRectangleOutsideThePictureAreTransparent) {
    // The rectangle spans x 30 to 50 and y 20 to 40 on a 40 x 30 picture, so just its top-left
    // quarter holds pixels.
    const platform::Image crop = CropableView::cropToFrame(QRectF(30, 20, 20, 20), halves());
    ASSERT_EQ(crop.pixels().size(), QSize(20, 20));
    EXPECT_EQ(colourAt(crop.pixels(), 5, 5), kRight);
    // Column 15 of the cut is x = 45, past the right edge; the next line samples y = 35, below the
    // bottom. The source has no alpha channel, so the cut must bring its own.
    EXPECT_EQ(qAlpha(crop.pixels().pixel(15, 5)), 0);
    EXPECT_EQ(qAlpha(crop.pixels().pixel(5, 15)), 0);
}

TEST(CropableViewTest, ANewPictureShowsOnlyAfterTheCropIsCutAgain) {
    CropableView view(QRectF(0, 0, 40, 30));
    view.setImage(halves());
    view.setCropRect(QRectF(0, 0, 20, 30));
    view.setImage(halves(kOther, kOther));
    EXPECT_EQ(colourAt(view.snapshot(1.0), 20, 15), kLeft);  // still the old cut
    view.refreshCropImage();
    EXPECT_EQ(colourAt(view.snapshot(1.0), 20, 15), kOther);
}

TEST(CropableViewTest, ClearingTheCropShowsTheWholePictureAgain) {
    CropableView view(QRectF(0, 0, 40, 30));
    view.setImage(halves());
    view.setCropRect(QRectF(0, 0, 20, 30));
    view.clearCropRect();
    EXPECT_FALSE(view.hasCroppedPicture());
    EXPECT_TRUE(view.cropRect().isNull());
    const QImage shown = view.snapshot(1.0);
    EXPECT_EQ(colourAt(shown, 5, 15), kLeft);
    // The cut held only the red half, so blue here proves that the whole picture is shown.
    EXPECT_EQ(colourAt(shown, 35, 15), kRight);
}

TEST(CropableViewTest, TheEditRecordReadsTheCropOnlyWhileOneIsCut) {
    // The temporary directory comes first and so is destroyed last, after the objects given paths
    // inside it.
    testing_support::TempDir docs;
    platform::UserDefaults defaults(docs.file("settings.ini"));
    QSFileManager files(docs.file("Documents"), defaults);
    MXThreadQueue queue;
    MXEditHistroy history(files, queue);
    CropableView view(QRectF(0, 0, 40, 30));
    view.setImage(halves());
    history.set_pCropableView(&view);

    view.set_oCropRect(QRectF(0, 0, 10, 10));  // a rectangle without a cut is ignored
    EXPECT_FALSE(history.renderPlan().cropped);
    view.setCropRect(QRectF(4, 2, 12, 8));
    const MXEditHistroy::RenderPlan plan = history.renderPlan();
    EXPECT_TRUE(plan.cropped);
    EXPECT_EQ(plan.cropRect, QRectF(4, 2, 12, 8));
    EXPECT_EQ(plan.cropPictureSize, QSizeF(40, 30));
    // Full size 400 x 300: ten times the shown picture.
    EXPECT_EQ(MXEditHistroy::scaledCropRect(plan, QSize(400, 300)), QRectF(40, 20, 120, 80));
}

}  // namespace
