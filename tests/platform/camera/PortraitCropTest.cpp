#include <gtest/gtest.h>

#include "platform/camera/PortraitCrop.h"

using platform::PortraitCrop;

namespace {

TEST(PortraitCrop, TakesTheLargestCentredThreeByFourPart) {
    struct Case {
        QSize frame;
        QRect crop;
    };
    const Case cases[] = {
        {{640, 480}, {140, 0, 360, 480}},      // landscape webcam
        {{1920, 1080}, {555, 0, 810, 1080}},   // wide landscape
        {{480, 640}, {0, 0, 480, 640}},        // already 3:4
        {{1000, 1000}, {125, 0, 750, 1000}},   // square
        {{300, 1000}, {0, 300, 300, 400}},     // taller than 3:4
        {{0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.frame.width()).arg(c.frame.height()).toStdString());
        EXPECT_EQ(PortraitCrop::rectIn(c.frame), c.crop);
    }
}

TEST(PortraitCrop, CutsTheFramesPixels) {
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::black);
    frame.setPixel(140, 0, qRgb(255, 0, 0));
    frame.setPixel(499, 479, qRgb(0, 0, 255));
    const QImage cut = PortraitCrop::apply(frame);
    ASSERT_EQ(cut.size(), QSize(360, 480));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(cut.pixel(359, 479), qRgb(0, 0, 255));
}

TEST(PortraitCrop, PointsOfInterestLandOnThePlaceShownInThePreview) {
    // Sensor coordinates: x runs down the portrait view, y from its right edge to its left.
    const QSize frame(640, 480);  // the portrait cut spans x 140 .. 500
    struct Case {
        QPointF interest;
        QPointF inFrame;
    };
    const Case cases[] = {
        {{0.5, 0.5}, {0.5, 0.5}},
        {{0.0, 0.0}, {500.0 / 640, 0.0}},  // top right of the view
        {{1.0, 1.0}, {140.0 / 640, 1.0}},  // bottom left
        {{0.25, 1.0}, {140.0 / 640, 0.25}},
    };
    for (const Case& c : cases) {
        const QPointF mapped = PortraitCrop::framePointForInterest(c.interest, frame);
        EXPECT_NEAR(mapped.x(), c.inFrame.x(), 1e-9);
        EXPECT_NEAR(mapped.y(), c.inFrame.y(), 1e-9);
    }
}

}  // namespace
