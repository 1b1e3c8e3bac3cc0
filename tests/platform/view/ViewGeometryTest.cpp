/*
 * Checks the geometry of views: frames, anchors and transforms, conversion between views, subview
 * order, hit testing, and how these look when painted. The geometry tests build small view trees
 * by hand and compare numbers. The parameterised hit tests change one target view in a fixed tree
 * and ask the root which view a point reaches. The ViewPixels tests render the fixture's window
 * and read single pixels at chosen points.
 */
#include <gtest/gtest.h>

#include <QPainterPath>
#include <cmath>

#include "platform/view/Control.h"
#include "platform/view/View.h"
#include "tests/platform/support/ScreenFixture.h"

using namespace platform;

namespace {

// Turning by an angle leaves small rounding errors, so each axis is compared within a tolerance.
void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(ViewGeometry, FrameCenterAndBoundsStayConsistent) {
    View view(QRectF(10, 20, 100, 50));
    // The origin plus half the size: 10 + 50 and 20 + 25.
    EXPECT_EQ(view.center(), QPointF(60, 45));
    EXPECT_EQ(view.bounds(), QRectF(0, 0, 100, 50));
    view.setCenter(QPointF(100, 100));
    EXPECT_EQ(view.frame(), QRectF(50, 75, 100, 50));
    view.setAnchorPoint(QPointF(0, 0));
    // The point set as the centre, (100, 100), stays where it is and now marks the top-left
    // corner, so the frame moves from (50, 75) to (100, 100).
    EXPECT_EQ(view.frame(), QRectF(100, 100, 100, 50));
    view.setTransform(QTransform::fromScale(2, 2));
    // Scaled about the anchor (its top-left corner): the frame grows to the right and down.
    EXPECT_EQ(view.frame(), QRectF(100, 100, 200, 100));
}

TEST(ViewGeometry, BoundsOriginShiftsSubviews) {
    View root(QRectF(0, 0, 320, 568));
    auto* parent = new View(QRectF(0, 0, 200, 200));
    auto* child = new View(QRectF(50, 50, 10, 10));
    root.addSubview(parent);
    parent->addSubview(child);
    // Moving the bounds origin is what scrolling does: the child stays at 50 in its parent but
    // shows at 50 - 30 = 20.
    parent->setBounds(QRectF(30, 0, 200, 200));
    expectNear(child->convertPointTo(QPointF(0, 0), parent), QPointF(50, 50));
    expectNear(child->convertPointTo(QPointF(0, 0), nullptr), QPointF(20, 50));
    // The child shows at 20..30, 50..60, so this point hits it only if the hit test applies the
    // shifted origin as well.
    EXPECT_EQ(root.hitTest(QPointF(25, 55)), child);
}

TEST(ViewGeometry, ConversionFollowsTurnsAndScales) {
    View root(QRectF(0, 0, 320, 568));
    auto* turned = new View(QRectF(100, 100, 100, 100));
    turned->setTransform(QTransform().rotate(90));
    root.addSubview(turned);
    // A quarter turn about the centre (150, 150): the top-left corner goes to the top-right.
    expectNear(turned->convertPointTo(QPointF(0, 0), &root), QPointF(200, 100));
    expectNear(turned->convertPointFrom(QPointF(200, 100), &root), QPointF(0, 0));
}

TEST(ViewGeometry, SubviewOrderOperations) {
    View parent;
    auto* a = new View;
    auto* b = new View;
    auto* c = new View;
    parent.addSubview(a);
    parent.addSubview(b);
    parent.insertSubviewBelow(c, a);
    // The list runs from back to front, so below means earlier.
    EXPECT_EQ(parent.subviews(), (std::vector<View*>{c, a, b}));
    parent.bringSubviewToFront(c);
    EXPECT_EQ(parent.subviews(), (std::vector<View*>{a, b, c}));
    parent.sendSubviewToBack(b);
    EXPECT_EQ(parent.subviews(), (std::vector<View*>{b, a, c}));
    // Here b is already a subview, so it has to move and not appear twice.
    parent.insertSubviewAbove(b, c);
    EXPECT_EQ(parent.subviews(), (std::vector<View*>{a, c, b}));
    a->removeFromSuperview();
    EXPECT_EQ(parent.subviews(), (std::vector<View*>{c, b}));
    EXPECT_EQ(a->superview(), nullptr);
    // Out of the tree it has no parent any more, so the test deletes it itself.
    delete a;
}

TEST(ViewGeometry, DeletingASubviewLeavesTheParentConsistent) {
    View parent;
    auto* child = new View;
    parent.addSubview(child);
    // The child has to take itself out of its parent's list as it goes, or the list would keep a
    // dangling pointer.
    delete child;
    EXPECT_TRUE(parent.subviews().empty());
}

TEST(ViewGeometry, ViewWithTagSearchesTheTree) {
    View root;
    auto* branch = new View;
    auto* leaf = new View;
    leaf->setTag(112);
    branch->addSubview(leaf);
    root.addSubview(branch);
    // The leaf is two levels down, so looking at direct subviews would not find it. An unknown tag
    // gives null.
    EXPECT_EQ(root.viewWithTag(112), leaf);
    EXPECT_EQ(root.viewWithTag(7), nullptr);
}

// One change to make to the target, a point in root coordinates, and whether that point must reach
// the target.
struct HitCase {
    const char* name;
    std::function<void(View* target)> setUp;
    QPointF point;
    bool hitsTarget;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTesting : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTesting, FindsTheDeepestViewThatTakesTouches) {
    const HitCase& c = GetParam();
    View root(QRectF(0, 0, 320, 568));
    // With the holder at (100, 100), the unchanged target covers 100..150 both ways in the root.
    auto* holder = new View(QRectF(100, 100, 100, 100));
    auto* target = new View(QRectF(0, 0, 50, 50));
    holder->addSubview(target);
    root.addSubview(holder);
    c.setUp(target);
    View* hit = root.hitTest(c.point);
    if (c.hitsTarget) {
        EXPECT_EQ(hit, target) << c.name;
    } else {
        // Only says that the target is not hit; the point may still reach the holder or the root.
        EXPECT_NE(hit, target) << c.name;
    }
}

// The right edge belongs to the outside, so x = 150 misses. An alpha of 0.005 counts as invisible.
// Scaling by 1.8 about (125, 125) reaches 45 units each way, up to 170, so 165 hits. The target
// moved to 220..270 contains (230, 110), but its holder ends at 200, and a point outside a parent
// does not reach its subviews.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTesting,
    ::testing::Values(
        HitCase{"plain", [](View*) {}, QPointF(110, 110), true},
        HitCase{"outside", [](View*) {}, QPointF(160, 160), false},
        HitCase{"right edge is outside", [](View*) {}, QPointF(150, 120), false},
        HitCase{"hidden", [](View* v) { v->setHidden(true); }, QPointF(110, 110), false},
        HitCase{"transparent", [](View* v) { v->setAlpha(0.005); }, QPointF(110, 110), false},
        HitCase{"touches off", [](View* v) { v->setUserInteractionEnabled(false); }, QPointF(110, 110), false},
        HitCase{"scaled up reaches further", [](View* v) { v->setTransform(QTransform::fromScale(1.8, 1.8)); },
                QPointF(165, 165), true},
        HitCase{"turned a quarter", [](View* v) {
                    // Turned about its centre (40, 10), the 80 x 20 view covers 30..50 across and
                    // -30..50 down in the holder. The test point is (40, 40) there, which the
                    // unturned view would miss.
                    v->setFrame(QRectF(0, 0, 80, 20));
                    v->setTransform(QTransform().rotate(90));
                },
                QPointF(140, 140), true},
        HitCase{"moved out of the holder's bounds",
                [](View* v) { v->setFrame(QRectF(120, 0, 50, 50)); }, QPointF(230, 110), false},
        HitCase{"masked hole",
                [](View* v) {
                    // A QPainterPath fills by the odd-even rule unless told otherwise, so the
                    // inner rectangle becomes a hole. The test point is (25, 25) in the view, in
                    // the middle of that hole.
                    QPainterPath ring;
                    ring.addRect(0, 0, 50, 50);
                    ring.addRect(10, 10, 30, 30);
                    v->setMaskPath(ring);
                },
                QPointF(125, 125), false},
        HitCase{"masked ring", [](View* v) {
                    // The same ring, but the point is (5, 5) in the view, on the rim that is 10
                    // wide.
                    QPainterPath ring;
                    ring.addRect(0, 0, 50, 50);
                    ring.addRect(10, 10, 30, 30);
                    v->setMaskPath(ring);
                },
                QPointF(105, 105), true}),
    [](const ::testing::TestParamInfo<HitCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "right edge is
        // outside" becomes "right_edge_is_outside".
        std::string name = info.param.name;
        for (char& ch : name) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(HitTestingControls, ADisabledControlLetsTouchesThroughToWhatLiesBelow) {
    View root(QRectF(0, 0, 320, 568));
    auto* below = new View(QRectF(0, 0, 100, 100));
    auto* control = new Control(QRectF(0, 0, 100, 100));
    root.addSubview(below);
    root.addSubview(control);
    // Both views cover the same area; the one added later lies on top and is hit first.
    EXPECT_EQ(root.hitTest(QPointF(50, 50)), control);
    control->setEnabled(false);
    // Disabling the control hands the touch to its sibling behind it, not to the root.
    EXPECT_EQ(root.hitTest(QPointF(50, 50)), below);
}

class ViewPixels : public testing_support::ScreenFixture {};

TEST_F(ViewPixels, RotatedScaledHalfTransparentViewRendersWhereItStands) {
    auto* box = new View(QRectF(110, 234, 100, 100));
    box->setBackgroundColor(QColor(255, 0, 0));
    box->setAlpha(0.5);
    // A quarter turn and half the size: the box covers (135..185, 259..309).
    box->setTransform(QTransform().rotate(90).scale(0.5, 0.5));
    window->view()->addSubview(box);
    const QImage image = window->renderImage();
    // Without an argument the rendering uses two pixels per unit here, which is why points are
    // read through pixelAt.
    ASSERT_EQ(image.size(), QSize(640, 1136));
    const QColor inside = pixelAt(image, QPointF(160, 284));
    // Red at half alpha over the black background gives about 128.
    EXPECT_NEAR(inside.red(), 128, 3);
    EXPECT_EQ(inside.green(), 0);
    // This point is inside the box at its full size, 110..210, but outside the shrunken one.
    EXPECT_EQ(pixelAt(image, QPointF(130, 284)), QColor(Qt::black));
    // Just inside the top-left corner at (135, 259), so a box a few units off would be noticed.
    EXPECT_NEAR(pixelAt(image, QPointF(137, 261)).red(), 128, 3);
}

TEST_F(ViewPixels, EvenOddMaskCutsAHole) {
    auto* box = new View(QRectF(60, 60, 200, 200));
    box->setBackgroundColor(Qt::white);
    QPainterPath frame;
    frame.addRect(0, 0, 200, 200);
    // In the window the hole covers 110..210 both ways, so (160, 160) shows the black background
    // and (80, 80) the white border.
    frame.addRect(50, 50, 100, 100);
    box->setMaskPath(frame);
    window->view()->addSubview(box);
    const QImage image = window->renderImage();
    EXPECT_EQ(pixelAt(image, QPointF(80, 80)), QColor(Qt::white));
    EXPECT_EQ(pixelAt(image, QPointF(160, 160)), QColor(Qt::black));
}

TEST_F(ViewPixels, ClippingHidesWhatOverhangsAndCornersAreRound) {
    auto* holder = new View(QRectF(20, 20, 100, 100));
    holder->setClipsToBounds(true);
    // Reaches 70..170 in the window, while its holder ends at 120: (110, 110) stays visible and
    // (130, 130) is cut off.
    auto* overhang = new View(QRectF(50, 50, 100, 100));
    overhang->setBackgroundColor(Qt::green);
    holder->addSubview(overhang);
    window->view()->addSubview(holder);
    auto* rounded = new View(QRectF(150, 150, 100, 100));
    rounded->setBackgroundColor(Qt::blue);
    rounded->setCornerRadius(30);
    window->view()->addSubview(rounded);
    const QImage image = window->renderImage();
    EXPECT_EQ(pixelAt(image, QPointF(110, 110)), QColor(Qt::green));
    EXPECT_EQ(pixelAt(image, QPointF(130, 130)), QColor(Qt::black));
    // The corner's arc has its centre at (180, 180) and a radius of 30; this point is about 39.6
    // away, so it lies outside the rounded shape.
    EXPECT_EQ(pixelAt(image, QPointF(152, 152)), QColor(Qt::black));
    EXPECT_EQ(pixelAt(image, QPointF(200, 200)), QColor(Qt::blue));
}

TEST_F(ViewPixels, LayerTurnAboutTheVerticalAxisNarrowsTheView) {
    auto* face = new View(QRectF(60, 60, 200, 100));
    face->setBackgroundColor(Qt::white);
    face->setLayerTransform(LayerTransform::rotation(M_PI / 3, Qt::YAxis));  // cos 60 = half as wide
    window->view()->addSubview(face);
    // The width halves about the centre at 160, so the view now covers 110..210.
    EXPECT_NEAR(face->frame().width(), 100, 1e-3);
    const QImage image = window->renderImage();
    EXPECT_EQ(pixelAt(image, QPointF(160, 110)), QColor(Qt::white));
    // Inside the unturned view, which began at 60, but outside the narrowed one.
    EXPECT_EQ(pixelAt(image, QPointF(100, 110)), QColor(Qt::black));
}

}  // namespace
