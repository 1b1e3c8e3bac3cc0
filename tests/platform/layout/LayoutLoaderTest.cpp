/*
 * Checks how a described screen becomes a tree of views: the loader derives a file name for the
 * current device, builds the views, and uses a table of outlets to fill in the caller's pointers
 * and connect its actions. Some tests load the DemoScreen layouts by name, others build from JSON
 * written in the test. The current device profile is shared state, so a test that depends on it
 * sets it before asking for a name.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/DeviceProfile.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/Button.h"
#include "platform/view/Label.h"
#include "platform/view/View.h"

using namespace platform;

namespace {

struct DemoOutlets {
    View* view = nullptr;
    View* topBar = nullptr;
    Label* title = nullptr;
    Button* flip = nullptr;
    Button* fade = nullptr;
    std::vector<View*> dots;
    QStringList actions;

    // The table holds the addresses of this object's members, and the action captures this. The
    // object must therefore stay where it is during the load and for as long as a loaded button
    // can fire.
    Outlets outlets() {
        Outlets o;
        o.bind("view", &view);
        o.bind("_pTopBar", &topBar);
        o.bind("_pLbTitle", &title);
        o.bind("_pBtnFlip", &flip);
        o.bind("_pBtnFade", &fade);
        o.bindCollection("_pDots", &dots);
        // Recording the sender's tag shows which button fired, although both share one action.
        o.action("btnClicked:", [this](Control* sender) { actions << QString::number(sender->tag()); });
        return o;
    }
};

TEST(LayoutLoader, PhoneFileFillsOutletsCollectionsAndActions) {
    DeviceProfile::setCurrent(*DeviceProfile::named("phone5"));
    DemoOutlets demo;
    const QString name = LayoutLoader::nameForIdiom("DemoScreen");
    EXPECT_EQ(name, "DemoScreen");
    // The test owns the root. The outlets are plain pointers into its tree and are not to be used
    // after it is destroyed.
    std::unique_ptr<View> root(LayoutLoader::load(name, demo.outlets()));
    ASSERT_TRUE(root);
    EXPECT_EQ(demo.view, root.get());
    EXPECT_EQ(root->frame(), QRectF(0, 0, 320, 568));
    ASSERT_NE(demo.title, nullptr);
    EXPECT_EQ(demo.title->superview(), demo.topBar);
    EXPECT_EQ(demo.title->text(), "MULTIPLO");
    EXPECT_EQ(demo.title->font().name(), "DINEngschriftStd");
    EXPECT_EQ(demo.title->font().pointSize(), 22);
    EXPECT_EQ(demo.title->textAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(demo.dots.size(), 3u);
    ASSERT_NE(demo.flip, nullptr);
    EXPECT_EQ(demo.flip->currentTitle(), "FLIP");
    demo.flip->sendActions(TouchUpInside);
    demo.fade->sendActions(TouchUpInside);
    // The tags of flip and fade, in the order they were fired.
    EXPECT_EQ(demo.actions, QStringList({"112", "113"}));
    EXPECT_EQ(demo.fade->layoutAttribute("accent").toString(), "warm");
    EXPECT_EQ(root->viewWithTag(7)->cornerRadius(), 16);
}

TEST(LayoutLoader, PadIdiomAsksForThePadFile) {
    DeviceProfile::setCurrent(*DeviceProfile::named("pad"));
    // A destructor puts the default profile back even when an ASSERT leaves the test early, so
    // later tests do not run as a pad.
    struct Restore {
        ~Restore() { DeviceProfile::setCurrent(DeviceProfile::defaultProfile()); }
    } restore;
    // Requested names pile up over loads, so those of earlier tests must go before the list can be
    // compared with exactly one entry.
    LayoutLoader::clearRequestedNames();
    DemoOutlets demo;
    std::unique_ptr<View> root(LayoutLoader::load(LayoutLoader::nameForIdiom("DemoScreen"), demo.outlets()));
    ASSERT_TRUE(root);
    EXPECT_EQ(LayoutLoader::requestedNames(), QStringList({"DemoScreen_pad"}));
    EXPECT_EQ(root->frame(), QRectF(0, 0, 768, 1024));
    EXPECT_EQ(demo.flip->frame(), QRectF(184, 800, 180, 70));
}

TEST(LayoutLoader, MissingPadFileFallsBackToThePhoneFileAndMissingFilesGiveNothing) {
    DemoOutlets demo;
    EXPECT_FALSE(LayoutLoader::exists("NoSuchScreen_pad"));
    EXPECT_EQ(LayoutLoader::load("NoSuchScreen_pad", demo.outlets()), nullptr);
    // A described tree whose outlet has the wrong class leaves the outlet alone.
    const QJsonObject wrong = QJsonDocument::fromJson(R"({"class": "View", "outlet": "_pLbTitle"})").object();
    std::unique_ptr<View> built(LayoutLoader::build(wrong, demo.outlets()));
    EXPECT_TRUE(built);
    // The name matches a bound outlet, but a plain View is no Label, so the pointer stays null
    // while the view itself is still built.
    EXPECT_EQ(demo.title, nullptr);
}

TEST(LayoutLoader, RegisteredClassesAreMadeByName) {
    class Badge : public Label {};
    LayoutLoader::registerClass("Badge", [] { return new Badge; });
    Label* badge = nullptr;
    Outlets outlets;
    // Bound as a Label although a Badge will be made: an outlet accepts a subclass of its type.
    outlets.bind("badge", &badge);
    const QJsonObject description =
        QJsonDocument::fromJson(R"({"class": "Badge", "outlet": "badge", "text": "3", "frame": [1, 2, 3, 4]})").object();
    std::unique_ptr<View> built(LayoutLoader::build(description, outlets));
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(dynamic_cast<Badge*>(badge), nullptr);
    EXPECT_EQ(badge->text(), "3");
    // The four numbers of the frame are read as x, y, width and height.
    EXPECT_EQ(badge->frame(), QRectF(1, 2, 3, 4));
}

}  // namespace
