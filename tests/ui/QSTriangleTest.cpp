/*
 * Renders QSTriangle and samples single pixels to check its direction, its clear background and
 * its colour.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/support/ScreenFixture.h"
#include "ui/QSTriangle.h"

namespace {

class Triangles : public testing_support::ScreenFixture {};

TEST_F(Triangles, FillsTheTriangleSpanningTheViewInItsDirection) {
    const struct {
        bool up;
        QPoint filled[3];  // near the two base corners and the apex
        QPoint empty[2];   // beside the apex
    } cases[] = {
        {false, {{1, 0}, {18, 0}, {10, 9}}, {{1, 9}, {18, 9}}},
        {true, {{1, 9}, {18, 9}, {10, 0}}, {{1, 0}, {18, 0}}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QSTriangle> triangle(QSTriangle::triangleWithFrame(QRectF(0, 0, 20, 10), c.up, Qt::red));
        EXPECT_EQ(triangle->direction(), c.up);
        EXPECT_EQ(triangle->backgroundColor().alpha(), 0);
        const QImage picture = triangle->snapshot(1.0);
        // Pixels at the corners may be only partly covered, so an alpha above 100 is enough there;
        // those beside the apex must be untouched.
        for (const QPoint& p : c.filled) EXPECT_GT(picture.pixelColor(p).alpha(), 100) << c.up << p.x() << p.y();
        for (const QPoint& p : c.empty) EXPECT_EQ(picture.pixelColor(p).alpha(), 0) << c.up << p.x() << p.y();
        EXPECT_EQ(picture.pixelColor(10, 5).red(), 255);
    }
}

TEST_F(Triangles, DrawsInTheColoursAlpha) {
    window->view()->setBackgroundColor(Qt::white);
    auto* triangle = QSTriangle::triangleWithFrame(QRectF(100, 100, 40, 40), true, QColor(0, 0, 255, 128));
    window->view()->addSubview(triangle);
    const QColor middle = pixelAt(window->renderImage(1), QPointF(120, 130));
    // An alpha of 128 over white leaves 255 - 128 = 127 of the red, while blue is full in both
    // colours.
    EXPECT_NEAR(middle.red(), 127, 2);
    EXPECT_EQ(middle.blue(), 255);
}

}  // namespace
