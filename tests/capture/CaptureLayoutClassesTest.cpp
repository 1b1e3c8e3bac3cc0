/*
 * Builds a small screen from JSON with platform::LayoutLoader and checks the four buttons that
 * come out of it. The classes named in the JSON are registered first, build() then makes the tree
 * and fills the pointers bound by outlet name, and awake() runs on the finished tree.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "capture/CaptureLayoutClasses.h"
#include "capture/MXLoadButton.h"
#include "capture/MXShotButton.h"
#include "capture/QSStartButton.h"
#include "capture/QSWaterDropButton.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "tests/platform/support/ScreenFixture.h"
#include "ui/QSButton.h"

namespace {

class CaptureLayoutClasses : public testing_support::ScreenFixture {};

// Buttons made by an interface file get their size after construction and build their
// views once it is known.
TEST_F(CaptureLayoutClasses, HomeButtonsFromAFileAreBuiltAtTheirFileSize) {
    registerCaptureLayoutClasses();
    // Repeats the registration, so the build below also has to work with classes registered twice.
    registerCaptureLayoutClasses();
    const QByteArray file = R"({"class": "View", "frame": [0, 0, 320, 568], "subviews": [
        {"class": "MXShotButton", "outlet": "shot", "frame": [120, 460, 80, 80]},
        {"class": "QSStartButton", "outlet": "start", "frame": [60, 200, 200, 200]},
        {"class": "MXLoadButton", "outlet": "load", "frame": [110, 420, 100, 100]},
        {"class": "QSWaterDropButton", "outlet": "drop", "frame": [200, 480, 49, 32]}]})";
    MXShotButton* shot = nullptr;
    QSStartButton* start = nullptr;
    MXLoadButton* load = nullptr;
    QSWaterDropButton* drop = nullptr;
    platform::Outlets outlets;
    outlets.bind("shot", &shot);
    outlets.bind("start", &start);
    outlets.bind("load", &load);
    outlets.bind("drop", &drop);
    std::unique_ptr<platform::View> root(
        platform::LayoutLoader::build(QJsonDocument::fromJson(file).object(), outlets));
    ASSERT_TRUE(root && shot && start && load && drop);
    platform::LayoutLoader::awake(root.get());
    // Counted after the first awake(), so a second one that built the views again would show as a
    // higher number.
    const size_t shotViews = shot->subviews().size();
    platform::LayoutLoader::awake(root.get());
    EXPECT_EQ(shot->subviews().size(), shotViews) << "built once";

    ASSERT_NE(shot->centerButton(), nullptr);
    EXPECT_EQ(shot->centerButton()->frame(), QRectF(0, 0, 80, 80));
    ASSERT_NE(start->animView(), nullptr);
    EXPECT_EQ(start->animView()->frame(), QRectF(0, 0, 200, 200));
    ASSERT_NE(load->textView(), nullptr);
    EXPECT_EQ(load->textView()->frame(), QRectF(0, 0, 100, 100));
    EXPECT_FALSE(drop->isDirectionDown());
    // In the button's own coordinates: half the height of the 49 by 32 frame is 16, and 49 - 16 =
    // 33, so the point lies 16 in from the right edge.
    EXPECT_EQ(drop->farCenter(), QPointF(33, 16));
    EXPECT_EQ(drop->decoBar(), nullptr);
}

}  // namespace
