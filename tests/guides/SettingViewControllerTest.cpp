/*
 * Drives the settings panel with simulated taps and checks that three things agree: the switch
 * states shown, the MXProperty getters and the integers in the user defaults. A stored 0 means
 * never written, 1 means on and 2 means off, so a switch turned off can be told from a fresh
 * install. Panels are opened and closed over one settings object, which can be rebuilt from the
 * same store to imitate a restart. Further cases cover the panel's place on different devices and
 * the screen view reported at each showing.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <memory>

#include "foundation/MXProperty.h"
#include "foundation/QSDeviceInfo.h"
#include "foundation/QSFileManager.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "guides/SettingViewController.h"
#include "platform/UserDefaults.h"
#include "platform/layout/LayoutLoader.h"
#include "tests/guides/GuideScreenFixture.h"
#include "ui/QSSwitch.h"

namespace {

class SettingPanel : public testing_support::GuideScreenFixture {
protected:
    // The panel goes first because it was built on a raw pointer to the settings, and its view
    // sits in the window that the base fixture looks after.
    void TearDown() override {
        panel.reset();
        GuideScreenFixture::TearDown();
    }
    // A new settings object over the same store, as at the next start.
    void startProgram() { settings = std::make_unique<MXProperty>(*files, QSDeviceInfo::isPad()); }
    // The centre is converted to window coordinates at the moment of the call, so the view must
    // already be in the window and at its final place.
    void tapOn(platform::View* view) { tap(view->convertPointTo(view->bounds().center(), window->view())); }
    // Made and shown as the home screen shows it: a new panel each time.
    SettingViewController* open() {
        panel = std::make_unique<SettingViewController>(settings.get());
        window->view()->addSubview(panel->view());
        return panel.get();
    }
    // Has to come before startProgram(), which destroys the settings object whose address the open
    // panel was given.
    void close() {
        panel->view()->removeFromSuperview();
        panel.reset();
    }
    long long stored(const char* key) const { return defaults->getInt(key); }

    std::unique_ptr<SettingViewController> panel;
};

TEST_F(SettingPanel, AFreshInstallShowsTheDefaultsAndWritesThemAllBack) {
    // Nothing is stored before the panel opens, which proves that the 1s and 2s read further down
    // were written by opening it and not by building the settings.
    for (const char* key : {"PROPERTY_KEY_SOUND", "PROPERTY_KEY_GUIDE", "PROPERTY_KEY_GRID", "PROPERTY_KEY_QUALITY"})
        ASSERT_EQ(stored(key), 0) << key;
    open();
    EXPECT_EQ(panel->pSwSound()->state(), QSSwitch::On);
    EXPECT_EQ(panel->pSwGuide()->state(), QSSwitch::On);
    EXPECT_EQ(panel->pSwGrid()->state(), QSSwitch::Off);
    EXPECT_EQ(panel->pSwQuality()->state(), QSSwitch::Off);
    EXPECT_EQ(stored("PROPERTY_KEY_SOUND"), 1);
    EXPECT_EQ(stored("PROPERTY_KEY_GUIDE"), 1);
    EXPECT_EQ(stored("PROPERTY_KEY_GRID"), 2);
    EXPECT_EQ(stored("PROPERTY_KEY_QUALITY"), 2);
}

TEST_F(SettingPanel, EachSwitchWritesItsOwnSettingAtOnce) {
    using Getter = bool (MXProperty::*)() const;
    // Ties each switch to its tag, its stored key and its getter, so a tag wired to the wrong
    // setting shows up as a mismatch in that row.
    const struct {
        QSSwitch* (SettingViewController::*control)() const;
        int tag;
        const char* key;
        Getter getter;
    } cases[] = {
        {&SettingViewController::pSwGrid, 0, "PROPERTY_KEY_GRID", &MXProperty::gridOnOff},
        {&SettingViewController::pSwGuide, 1, "PROPERTY_KEY_GUIDE", &MXProperty::guideOnOff},
        {&SettingViewController::pSwSound, 2, "PROPERTY_KEY_SOUND", &MXProperty::sndOnOff},
        {&SettingViewController::pSwQuality, 3, "PROPERTY_KEY_QUALITY", &MXProperty::qualityOnOff},
    };
    open();
    for (const auto& c : cases) {
        QSSwitch* control = (panel.get()->*c.control)();
        EXPECT_EQ(control->tag(), c.tag);
        const bool before = ((*settings).*c.getter)();
        tapOn(control);
        advance(QSSwitch::kChangeDuration + 0.05);
        EXPECT_EQ(((*settings).*c.getter)(), !before) << c.key;
        // The expected number follows from the state before the tap: the grid starts off, so it is
        // stored as 1, while the guide starts on and is stored as 2.
        EXPECT_EQ(stored(c.key), before ? 2 : 1) << c.key;
    }
}

TEST_F(SettingPanel, ReopeningShowsTheSwitchesAsLastSetAlsoAfterARestart) {
    open();
    tapOn(panel->pSwGuide());
    tapOn(panel->pSwGrid());
    advance(QSSwitch::kChangeDuration + 0.05);
    EXPECT_EQ(stored("PROPERTY_KEY_GUIDE"), 2);
    EXPECT_FALSE(settings->guideOnOff());
    close();

    open();
    EXPECT_EQ(panel->pSwGuide()->state(), QSSwitch::Off);
    EXPECT_EQ(panel->pSwGrid()->state(), QSSwitch::On);
    close();

    // The new settings object can know the earlier taps only from the store. The sound switch was
    // not touched and must still be on, so saving two settings has not disturbed a third.
    startProgram();
    open();
    EXPECT_EQ(panel->pSwGuide()->state(), QSSwitch::Off);
    EXPECT_EQ(panel->pSwGrid()->state(), QSSwitch::On);
    EXPECT_EQ(panel->pSwSound()->state(), QSSwitch::On);
}

TEST_F(SettingPanel, ASwitchWithAnUnknownTagChangesNothing) {
    open();
    QSSwitch* grid = panel->pSwGrid();
    // No setting has tag 7, so the tap must end in one failure trace. The stored 2 was written
    // when the panel opened and has to survive the tap.
    grid->setTag(7);
    captureTraces();
    tapOn(grid);
    advance(QSSwitch::kChangeDuration + 0.05);
    EXPECT_EQ(countTraces("Failed Line:"), 1);
    EXPECT_EQ(stored("PROPERTY_KEY_GRID"), 2);
    EXPECT_FALSE(settings->gridOnOff());
    EXPECT_EQ(SettingViewController::propertyIndexForTag(-1), -1);
}

// The window frame is fixed for the process, so each idiom is a test of its own.
struct PanelIdiom {
    const char* profile;
    const char* layout;
    QSizeF window;
};

class SettingPanelIdiom : public SettingPanel, public ::testing::WithParamInterface<PanelIdiom> {};

TEST_P(SettingPanelIdiom, HugsTheRightEdgeAtFullHeight) {
    const PanelIdiom& c = GetParam();
    useDevice(c.profile);
    // The record of layout names is emptied before opening, so comparing the whole list also
    // proves that only one layout was loaded.
    platform::LayoutLoader::clearRequestedNames();
    open();
    EXPECT_EQ(platform::LayoutLoader::requestedNames(), QStringList({c.layout}));
    const QRectF frame = panel->view()->frame();
    // For a QRectF, right() is exactly x plus width, so on the pad the expected edge is 768 and
    // not 767.
    EXPECT_DOUBLE_EQ(frame.right(), c.window.width());
    EXPECT_DOUBLE_EQ(frame.top(), 0);
    EXPECT_DOUBLE_EQ(frame.height(), c.window.height());
    EXPECT_LT(frame.width(), c.window.width());
}

// The profile doubles as the test name suffix, so it must be unique and hold only letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Idioms, SettingPanelIdiom,
                         ::testing::Values(PanelIdiom{"phone5", "SettingViewController", {320, 568}},
                                           PanelIdiom{"phone", "SettingViewController", {320, 480}},
                                           PanelIdiom{"pad", "SettingViewController_pad", {768, 1024}}),
                         [](const ::testing::TestParamInfo<PanelIdiom>& info) { return std::string(info.param.profile); });

TEST_F(SettingPanel, EveryShowingReportsOneScreenView) {
    QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
    // The tracker is set before the first showing, and the count is a total over the pending hits,
    // not a difference.
    analytics.setDefaultTracker(analytics.trackerWithTrackingId("UA-SETTINGS-1"));
    auto screenViews = [&] {
        int count = 0;
        for (const QString& hit : analytics.pendingHits()) {
            const QUrlQuery fields(hit);
            if (fields.queryItemValue("t") == "screenview" && fields.queryItemValue("cd") == "SettingViewController")
                ++count;
        }
        return count;
    };
    open();
    close();
    open();
    EXPECT_EQ(screenViews(), 2);
}

}  // namespace
