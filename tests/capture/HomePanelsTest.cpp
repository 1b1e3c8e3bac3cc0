/*
 * Drives the home screen's panels, tutorial, social pages and start-up notices through taps, drags
 * and direct calls, and checks where views end up and which addresses were opened. The panel tests
 * read three things together: the container that holds the panel, the navigation view it pushes
 * aside, and the home controller's view state. Animations follow a clock moved by hand, so a test
 * lets them settle before it reads positions. The launch tests prepare the resources folder and
 * the movie playback before opening the screen, because news and movie are decided as it starts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrlQuery>
#include <cmath>
#include <functional>

#include "capture/HomeSidePanels.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "guides/MakerApps.h"
#include "guides/MoreAppsViewController.h"
#include "guides/MoreViewController.h"
#include "guides/GuideMoviePresenter.h"
#include "guides/QSMoviePlayerController.h"
#include "platform/controller/AlertController.h"
#include "guides/SettingViewController.h"
#include "guides/Tutorial_GuideViewController.h"
#include "guides/WhatsNewView.h"
#include "platform/AppPaths.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchSimulator.h"
#include "tests/capture/HomeScreenFixture.h"
#include "tests/support/TempDir.h"
#include "ui/QSButton.h"

namespace {

using platform::PanelSide;
using testing_support::HomeScreenFixture;

// A pending hit is read as a URL query, and only those with t=event count;
// "t=event&ea=go_instagram_main" yields "go_instagram_main". The actions keep the order of the
// hits, so tests can compare whole lists.
QStringList trackedEvents() {
    QStringList actions;
    for (const QString& hit : QSGoogleAnlayticsClient::sharedInstance().pendingHits()) {
        const QUrlQuery fields(hit);
        if (fields.queryItemValue("t") == "event") actions << fields.queryItemValue("ea");
    }
    return actions;
}

class HomePanels : public HomeScreenFixture, public testing::WithParamInterface<const char*> {
protected:
    // One second in ten steps rather than one jump, which gives an animation started at the end of
    // another time to run as well.
    void settle() {
        for (int i = 0; i < 10; ++i) advance(0.1);
    }
    // The turning effect is applied to the image view inside the button, not to the button's own
    // layer, so the angles are read there.
    platform::LayerTransform centerLayerOf(QSButton* button) const { return button->pImgCenterView()->layerTransform(); }
};

// Each panel slides in on its side, leaving its offset of the home screen in view, and a tap on
// that part closes it again.
TEST_P(HomePanels, EachButtonPushesItsPanelOnItsSideWithItsOffset) {
    open(GetParam());
    const bool pad = QString(GetParam()) == "pad";
    const double w = home->view()->bounds().width();
    const double h = home->view()->bounds().height();
    EXPECT_EQ(container->delegate(), home->sidePanels());
    for (PanelSide side : {PanelSide::Left, PanelSide::Right, PanelSide::Bottom}) EXPECT_TRUE(container->bounces(side));
    EXPECT_TRUE(container->isPanEnabled(PanelSide::Left));
    EXPECT_TRUE(container->isPanEnabled(PanelSide::Right));

    // A case holds what one button should bring up. The button is a function, so it is looked up
    // when its case runs, not when the table is built.
    struct Case {
        const char* name;
        std::function<platform::View*()> button;
        int viewState;
        PanelSide side;
        // The offset is the strip of the home screen that stays in view, measured along the
        // direction of the slide.
        double offset;  // negative: the panel view's width decides (w - panel width)
        std::function<bool(platform::ViewController*)> isPanel;
    };
    // On the pad the settings panel has a fixed width of 322, so a screen 768 wide would keep 446
    // in view; on the phone the strip is 72 whatever the width. The bottom panel is 189 or 329
    // high, and the strip is what remains of the height.
    const Case cases[] = {
        {"settings", [&] { return home->_pBtnRight; }, HomeSidePanels::ViewSetting, PanelSide::Right, pad ? w - 322 : 72,
         [](platform::ViewController* c) { return qobject_cast<SettingViewController*>(c) != nullptr; }},
        {"more", [&] { return home->_pBtnLeft; }, HomeSidePanels::ViewMore, PanelSide::Left, -1,
         [](platform::ViewController* c) { return qobject_cast<MoreViewController*>(c) != nullptr; }},
        {"more apps", [&] { return home->_pBtnMore; }, HomeSidePanels::ViewMoreApps, PanelSide::Bottom,
         pad ? h - 189 : h - 329,
         [](platform::ViewController* c) { return qobject_cast<MoreAppsViewController*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tap(centreOf(c.button()));
        settle();
        ASSERT_TRUE(container->isPanelShown());
        platform::ViewController* panel = container->panelController();
        EXPECT_TRUE(c.isPanel(panel));
        EXPECT_EQ(container->panelSide(), c.side);
        EXPECT_EQ(home->curViewState(), c.viewState);
        // The -1 of the "more" case is replaced here, once the panel exists and its width is
        // known: a screen of 320 with a panel of 250 leaves 70.
        const double offset = c.offset >= 0 ? c.offset : w - panel->view()->bounds().width();
        const QRectF centre = navigation->view()->frame();
        // The middle of the strip still in view, used below for the closing tap. A right panel
        // pushes the home screen left, so the strip lies at the left edge; a left panel leaves it
        // at the right edge, a bottom panel at the top.
        const QPointF visible = c.side == PanelSide::Right ? QPointF(offset / 2, h / 2)
                                : c.side == PanelSide::Left ? QPointF(w - offset / 2, h / 2)
                                                            : QPointF(w / 2, offset / 2);
        // With w = 320 and an offset of 72 the home screen's left edge goes to -248, so that it
        // spans -248 to 72 and shows exactly the offset.
        if (c.side == PanelSide::Right) EXPECT_DOUBLE_EQ(centre.left(), offset - w);
        if (c.side == PanelSide::Left) EXPECT_DOUBLE_EQ(centre.left(), w - offset);
        if (c.side == PanelSide::Bottom) EXPECT_DOUBLE_EQ(centre.top(), offset - h);
        // The panel's content lies in the part the home screen uncovers.
        platform::View* content = c.side == PanelSide::Bottom ? qobject_cast<MoreAppsViewController*>(panel)->contentView()
                                                              : panel->view();
        // A frame is given in the superview's coordinates, so the conversion to the screen has to
        // start from the superview.
        const QRectF shown = content->superview()->convertRectTo(content->frame(), nullptr);
        // The complement of the strip: content reaching outside it would lie under the home screen
        // or off the display.
        const QRectF uncovered = c.side == PanelSide::Right  ? QRectF(offset, 0, w - offset, h)
                                 : c.side == PanelSide::Left ? QRectF(0, 0, w - offset, h)
                                                             : QRectF(0, offset, w, h - offset);
        EXPECT_TRUE(uncovered.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                               << shown.height();
        // Being inside the uncovered part is not enough for the bottom panel, whose content must
        // also rest on the lower edge of the screen.
        if (c.side == PanelSide::Bottom) EXPECT_DOUBLE_EQ(shown.bottom(), h);

        tap(visible);
        settle();
        // The closed panel's deferred deletion runs here, before the next case opens a panel in
        // the same container.
        settleDeletions();
        EXPECT_FALSE(container->isPanelShown());
        EXPECT_EQ(home->curViewState(), HomeSidePanels::ViewNone);
        EXPECT_EQ(navigation->view()->frame().topLeft(), QPointF(0, 0));
    }
    // Opening and closing the panels must not have sent an address to the desktop.
    EXPECT_TRUE(opened.empty());
}

// The settings button turns half a turn one way as its panel opens and back as it closes; the
// more-apps arrow flips over and on round.
TEST_P(HomePanels, ButtonsTurnWithTheirPanels) {
    open(GetParam());
    tap(centreOf(home->_pBtnRight));
    settle();
    // The raw layer value is compared, which tells pi from minus pi although both would be drawn
    // alike. That is how the direction of the turn is checked.
    EXPECT_DOUBLE_EQ(centerLayerOf(home->_pBtnRight).rotationZ, M_PI);
    // Closed through the container, without a tap on the strip, so the button's turn back has to
    // follow from the closing itself.
    container->popPanel(true);
    settle();
    EXPECT_DOUBLE_EQ(centerLayerOf(home->_pBtnRight).rotationZ, -M_PI);

    ASSERT_TRUE(home->_pBtnMoreDownArrow);
    EXPECT_EQ(home->_pBtnMoreDownArrow->superview(), home->_pBtnMore);
    // The arrow lies on top of the more-apps button; since it takes no touches, a tap there
    // reaches the button beneath.
    EXPECT_FALSE(home->_pBtnMoreDownArrow->isUserInteractionEnabled());
    EXPECT_EQ(home->_pBtnMoreDownArrow->bounds().size(), QSizeF(16, 11));
    tap(centreOf(home->_pBtnMore));
    settle();
    EXPECT_DOUBLE_EQ(centerLayerOf(home->_pBtnMoreDownArrow).rotationX, M_PI);
    container->popPanel(true);
    settle();
    // A full turn looks the same as no turn, but 2 pi shows that the arrow went on in the same
    // direction instead of flipping back.
    EXPECT_DOUBLE_EQ(centerLayerOf(home->_pBtnMoreDownArrow).rotationX, 2 * M_PI);
    // The more panel has no button effect: the settings button stays as it was left.
    tap(centreOf(home->_pBtnLeft));
    settle();
    EXPECT_DOUBLE_EQ(centerLayerOf(home->_pBtnRight).rotationZ, -M_PI);
}

// A sideways drag on the home screen opens the settings panel (leftwards) or the more panel
// (rightwards) and follows the finger; dragging the part still in view back closes it. Up or
// down opens nothing, and nor does any drag once the tutorial covers the screen.
TEST_P(HomePanels, SidewaysDragsOpenAndCloseTheSettingsAndMorePanels) {
    open(GetParam());
    const double w = home->view()->bounds().width();
    const double h = home->view()->bounds().height();
    const double y = h * 0.45;
    struct Case {
        const char* name;
        double fromX, toX;
        PanelSide side;
        int viewState;
    };
    // The drags run between 10% and 90% of the width, in opposite directions for the two panels.
    for (const Case& c : {Case{"settings", 0.9 * w, 0.1 * w, PanelSide::Right, HomeSidePanels::ViewSetting},
                          Case{"more", 0.1 * w, 0.9 * w, PanelSide::Left, HomeSidePanels::ViewMore}}) {
        SCOPED_TRACE(c.name);
        press(QPointF(c.fromX, y));
        for (const QPointF& p : platform::TouchSimulator::stepsAlong({{c.fromX, y}, {c.toX, y}}, 100)) {
            moveTo(p);
            // For w = 320 the settings drag goes from 288 to 32. At x = 160 the finger has moved
            // by -128, so the home screen's centre is expected at 160 - 128 = 32, within one unit.
            if (container->isPanelShown() && p.x() == (c.fromX + c.toX) / 2) {
                // Half way the home screen has followed the finger half way.
                EXPECT_NEAR(navigation->view()->center().x(), w / 2 + (c.toX - c.fromX) / 2, 1);
            }
        }
        release(QPointF(c.toX, y));
        settle();
        ASSERT_TRUE(container->isPanelShown());
        EXPECT_EQ(container->panelSide(), c.side);
        EXPECT_EQ(home->curViewState(), c.viewState);
        const QRectF centre = navigation->view()->frame();
        // The part of the moved home screen that is still on the display. It must not be empty,
        // since the closing drag starts in its middle.
        const QRectF inView = centre.intersected(QRectF(0, 0, w, h));
        ASSERT_GT(inView.width(), 0);
        // The opening distance in reverse: settings opened with a drag of -0.8 w, so it is closed
        // with +0.8 w. The end point may lie outside the strip.
        drag({inView.center(), inView.center() + QPointF(c.fromX - c.toX, 0)});
        settle();
        settleDeletions();
        EXPECT_FALSE(container->isPanelShown());
        EXPECT_EQ(navigation->view()->frame().topLeft(), QPointF(0, 0));
    }
    drag({{w / 2, 0.2 * h}, {w / 2, 0.8 * h}});
    settle();
    EXPECT_FALSE(container->isPanelShown());
    // This button opens the tutorial. The drag that follows repeats the one that opened the
    // settings panel above, so only the tutorial's presence can account for a different outcome.
    tap(centreOf(home->_pBtnFb));
    drag({{0.9 * w, y}, {0.1 * w, y}});
    settle();
    EXPECT_FALSE(container->isPanelShown()) << "the tutorial keeps its drags";
}

// The tutorial is a child controller of the home screen rather than a panel of the container. It
// is found by type among the children, and its view must be the last subview so that it lies over
// the others. After its home button is tapped, deferred deletions run before the children are
// searched again.
TEST_P(HomePanels, TutorialOpensOverTheHomeScreenAndClosesFromItsHomeButton) {
    open(GetParam());
    tap(centreOf(home->_pBtnFb));
    Tutorial_GuideViewController* tutorial = nullptr;
    for (platform::ViewController* child : home->childViewControllers())
        if (auto* found = qobject_cast<Tutorial_GuideViewController*>(child)) tutorial = found;
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->view()->superview(), home->view());
    EXPECT_EQ(home->view()->subviews().back(), tutorial->view());

    tap(centreOf(tutorial->homeButton()));
    settleDeletions();
    for (platform::ViewController* child : home->childViewControllers())
        EXPECT_EQ(qobject_cast<Tutorial_GuideViewController*>(child), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, HomePanels, testing::Values("phone5", "pad"));

class HomeSocial : public HomeScreenFixture {
protected:
    // The tracker is set as default before a test presses a button, because the tests read the
    // events back from the client's pending hits.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
        analytics.setDefaultTracker(analytics.trackerWithTrackingId("UA-HOME-1"));
    }
};

// The photo-sharing program's page when the desktop can open its addresses, else the web page.
TEST_F(HomeSocial, InstagramButtonOpensTheAppPageOnlyWhenTheDesktopCanOpenIt) {
    open("phone5");
    // The same tap with two sets of openable schemes: with none the web page is expected, with the
    // program's scheme its own address carrying the account name.
    const struct {
        QStringList schemes;
        QString address;
    } cases[] = {
        {{}, MakerApps::kPhotoWebPage},
        {{"instagram"}, QString("instagram://user?username=") + MakerApps::kPhotoAccount},
    };
    for (const auto& c : cases) {
        openableSchemes = c.schemes;
        // Cleared for each case so that the count below covers this tap alone.
        opened.clear();
        tap(centreOf(home->_pBtnInsta));
        ASSERT_EQ(opened.size(), 1u) << c.address.toStdString();
        EXPECT_EQ(opened[0], QUrl(c.address));
    }
    // The event is recorded once per tap, whichever of the two addresses was opened.
    EXPECT_EQ(trackedEvents(), QStringList({"go_instagram_main", "go_instagram_main"}));
}

// The first call finds no openable scheme and opens the web page, the second finds "fb" and opens
// the profile address. The microblog call still goes to the web, as its own scheme is not on the
// list, and it adds no event, which is why three addresses stand against two events.
TEST_F(HomeSocial, SocialAndMicroblogPagesFallBackToTheMobileWeb) {
    open("phone5");
    home->goFacebook();
    openableSchemes = {"fb"};
    home->goFacebook();
    home->goTwitter();
    const std::vector<QUrl> expected = {QUrl(MakerApps::kSocialWebPage),
                                        QUrl(QString("fb://profile/") + MakerApps::kSocialPageId),
                                        QUrl(MakerApps::kMicroblogWebPage)};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(trackedEvents(), QStringList({"fb_like_main", "fb_like_main"}));
}

// What's-new and the guide movie at set-up, by how this start relates to the earlier ones.
struct LaunchCase {
    // One start of the program: how it relates to earlier ones, the device, whether a movie file
    // lies in the resources, and what should then be on show.
    HomeScreenFixture::Launch launch;
    const char* profile;
    bool movieBundled;
    bool expectNews;
    bool expectMovie;
};

// Playback that does nothing: the frame callback is never called and nothing is kept. It lets a
// player be presented without decoding the file, whose content is no real movie.
class RecordingPlayback : public platform::MoviePlayback {
public:
    void play(const QUrl&, std::function<void(const QImage&)>) override {}
    void stop() override {}
};

using Launch = HomeScreenFixture::Launch;

class HomeLaunch : public HomeScreenFixture, public testing::WithParamInterface<LaunchCase> {
protected:
    // The factory has to be in place before the test opens the screen, as the guide movie can be
    // presented during that opening.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        platform::MoviePlayerViewController::setPlaybackFactory([] { return std::make_unique<RecordingPlayback>(); });
    }
    // The alert is closed first and the screen torn down next, while the playback factory and the
    // resources path are still set; both are cleared last, so that they do not reach into later
    // tests.
    void TearDown() override {
        // The notice of a missing movie is closed as the user would.
        if (platform::AlertController* alert = platform::AlertController::visibleAlert()) alert->pressButton(0);
        HomeScreenFixture::TearDown();
        platform::MoviePlayerViewController::setPlaybackFactory({});
        platform::AppPaths::setResources(QString());
    }
    // The real resources, with or without a guide movie beside them (never the real movies:
    // the stand-in is written in their place, not through a link to them).
    void useResources(bool withMovie, bool pad) {
        // The real folder is read before the path is switched below. Its entries are linked one by
        // one rather than the folder as a whole, so that the movies can be left out by their
        // prefix.
        const QDir real(platform::AppPaths::resources());
        for (const QString& entry : real.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry.startsWith("mx_pro_final")) continue;
            ASSERT_TRUE(QFile::link(real.filePath(entry), resources.file(entry)));
        }
        if (withMovie) {
            // Tablets and phones look for different file names, so the file must match the profile
            // under test. Its presence is what counts here, not its content.
            QFile movie(resources.file(pad ? "mx_pro_final_pad.mp4" : "mx_pro_final.mp4"));
            ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
            movie.write("frames");
        }
        platform::AppPaths::setResources(resources.path());
    }
    // Looks at direct subviews only. The main view lies inside the home view, so a deeper search
    // would report news shown on the main view for the home view too, and the test could not tell
    // the two places apart.
    static bool holdsNews(platform::View* view) {
        for (platform::View* sub : view->subviews())
            if (qobject_cast<WhatsNewView*>(sub)) return true;
        return false;
    }
    // Belongs to the test object, so the folder outlives TearDown, where the resources path stops
    // pointing to it.
    testing_support::TempDir resources;
};

TEST_P(HomeLaunch, WhatsNewOnFirstStartAndAfterAnUpdateAndTheMovieOnlyOnFirstStart) {
    const LaunchCase& c = GetParam();
    const bool pad = QString(c.profile) == "pad";
    // The resources must be swapped before the screen opens, since the search for the movie
    // happens during the start.
    useResources(c.movieBundled, pad);
    open(c.profile, c.launch);
    testing_support::drainMainQueue();
    // Over the whole screen on tablets, over the main view on phones.
    EXPECT_EQ(holdsNews(pad ? home->view() : home->_pMainView), c.expectNews);
    // The other place must stay empty, which catches news shown on the wrong view or on both.
    EXPECT_FALSE(holdsNews(pad ? home->_pMainView : home->view()));
    // The cast gives null when nothing is presented as well as when another controller is, so both
    // count as no movie.
    auto* player = qobject_cast<QSMoviePlayerController*>(home->presentedViewController());
    EXPECT_EQ(player != nullptr, c.expectMovie);
    // A first start without the movie tells the user instead of showing nothing.
    platform::AlertController* notice = platform::AlertController::visibleAlert();
    // The notice belongs to a first start alone: First without a movie expects news, no player and
    // an alert, while later starts expect no alert.
    EXPECT_EQ(notice != nullptr, c.launch == Launch::First && !c.movieBundled);
    if (notice) EXPECT_EQ(notice->message(), GuideMoviePresenter::kMissingMessage);
    if (player) {
        EXPECT_EQ(player->contentURL().fileName(), pad ? "mx_pro_final_pad.mp4" : "mx_pro_final.mp4");
        EXPECT_EQ(player->view()->backgroundColor(), QColor(Qt::black));
    }
}

// Indexed by the number of the launch value, so the array must keep the order of the Launch enum.
// A first start on phone5 with a movie becomes "First_phone5_withMovie"; the test library needs
// these names to be distinct.
std::string launchCaseName(const testing::TestParamInfo<LaunchCase>& info) {
    static const char* const launches[] = {"Again", "First", "Updated"};
    return std::string(launches[int(info.param.launch)]) + "_" + info.param.profile +
           (info.param.movieBundled ? "_withMovie" : "_noMovie");
}
// The Updated and Again cases have a movie at hand and still expect none, which shows that the
// kind of start decides and not the file being there. News is expected in all but the Again case.
INSTANTIATE_TEST_SUITE_P(Starts, HomeLaunch,
                         testing::Values(LaunchCase{Launch::First, "phone5", true, true, true},
                                         LaunchCase{Launch::First, "pad", true, true, true},
                                         LaunchCase{Launch::First, "phone5", false, true, false},
                                         LaunchCase{Launch::Updated, "phone5", true, true, false},
                                         LaunchCase{Launch::Updated, "pad", true, true, false},
                                         LaunchCase{Launch::Again, "phone5", true, false, false}),
                         launchCaseName);

}  // namespace
