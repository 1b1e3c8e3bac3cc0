/*
 * Tests the panel of further apps: its layout and drawing, and the path from a button tap to the
 * store. Without a store catalog a tap opens a web page. With one, the tap raises the busy overlay
 * and leaves a lookup waiting in the fake store until the test answers or drops it. A good answer
 * leads to a product sheet, a bad one to an alert, and one that comes after the panel has gone to
 * neither.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QUrlQuery>

#include "foundation/QSGoogleAnlayticsClient.h"
#include "guides/MakerApps.h"
#include "guides/MoreAppsViewController.h"
#include "platform/controller/AlertController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/WindowWidget.h"
#include "tests/guides/GuideScreenFixture.h"
#include "tests/guides/StoreFakes.h"
#include "ui/QSButton.h"
#include "ui/QSIndicator_FullSize.h"

namespace {

class MoreApps : public testing_support::GuideScreenFixture {
protected:
    void SetUp() override {
        GuideScreenFixture::SetUp();
        QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
        analytics.setDefaultTracker(analytics.trackerWithTrackingId("UA-MOREAPPS-1"));
    }
    void TearDown() override {
        // The catalog is static; left in place, it would send the taps of a later test to the
        // store instead of the web.
        platform::StoreProductSheet::setCatalog(nullptr);
        GuideScreenFixture::TearDown();
    }
    // The window owns the panel.
    MoreAppsViewController* open() {
        panel = new MoreAppsViewController();
        window->setRootViewController(panel);
        return panel;
    }
    // bounds().center() is in the view's own coordinates, while the tap is made in those of the
    // window's view.
    void tapOn(platform::View* view) { tap(view->convertPointTo(view->bounds().center(), window->view())); }
    std::shared_ptr<HeldStoreCatalog> installStore() {
        auto store = std::make_shared<HeldStoreCatalog>();
        platform::StoreProductSheet::setCatalog(store);
        return store;
    }
    // The busy overlay is up while it covers the window.
    static bool overlayShown() { return QSIndicator_FullSize::sharedInstance().superview() != nullptr; }
    static QStringList events() {
        QStringList actions;
        // Each hit is parsed as a query string, and only those with t=event are kept. An entry
        // reads as category, blank, action.
        for (const QString& hit : QSGoogleAnlayticsClient::sharedInstance().pendingHits()) {
            const QUrlQuery fields(hit);
            if (fields.queryItemValue("t") == "event")
                actions << fields.queryItemValue("ec") + " " + fields.queryItemValue("ea");
        }
        return actions;
    }
    QPointer<MoreAppsViewController> panel;
};

TEST_F(MoreApps, ThePanelRestsOnTheBottomEdgeWithItsButtonsTagged) {
    // The list of names is shared, so it is emptied first; otherwise layouts loaded earlier would
    // still be in it.
    platform::LayoutLoader::clearRequestedNames();
    open();
    EXPECT_EQ(platform::LayoutLoader::requestedNames(), QStringList({"MoreAppsViewController"}));
    EXPECT_EQ(panel->view()->frame(), QRectF(0, 0, 320, 568));
    EXPECT_DOUBLE_EQ(panel->contentView()->frame().bottom(), 568);
    ASSERT_EQ(panel->appButtons().size(), 3u);
    for (int tag = 0; tag < 3; ++tag) EXPECT_EQ(panel->appButtons()[tag]->tag(), tag);
}

// Pixels of the grabbed window inside a screen rectangle that are near the colour.
static int pixelsNear(const QImage& shown, const QRectF& rect, const QColor& colour, double zoom) {
    int count = 0;
    // The rectangle is in points and the image in pixels. toAlignedRect rounds outwards, and the
    // intersection keeps pixelColor inside the image; a rectangle wholly outside leaves no rows
    // and gives 0.
    const QRect area = QRectF(rect.topLeft() * zoom, rect.size() * zoom).toAlignedRect() & shown.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = shown.pixelColor(x, y);
            // The sum is taken before the comparison, so each pixel adds 0 or 1. Differences of
            // 10, 15 and 14 make 39 and count; a total of 40 does not.
            count += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                         std::abs(p.blue() - colour.blue()) < 40;
        }
    return count;
}

// Each app shows its icon with its name below it, both whole, on the phone and the tablet.
TEST_F(MoreApps, EachAppShowsItsIconAboveItsName) {
    const QColor iconGrounds[] = {QColor("#3d6fb6"), QColor("#2b2850"), QColor("#e6c5a8")};
    const QString names[] = {"MIRROR", "PLANET", "LIGHTBOX"};
    for (const char* device : {"phone5", "pad"}) {
        SCOPED_TRACE(device);
        useDevice(device);
        open();
        advance(0.01);
        const QImage shown = window->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Pixels per point: an image 640 wide of a window 320 wide gives 2.
        const double zoom = shown.width() / window->bounds().width();
        ASSERT_EQ(panel->appButtons().size(), 3u);
        for (int tag = 0; tag < 3; ++tag) {
            SCOPED_TRACE(tag);
            QSButton* button = panel->appButtons()[tag];
            const QRectF icon = button->imageView()->convertRectTo(button->imageView()->bounds(), window->view());
            const QRectF caption = button->titleLabel()->convertRectTo(button->titleLabel()->bounds(), window->view());
            const QRectF face = button->convertRectTo(button->bounds(), window->view());
            EXPECT_EQ(button->currentTitle(), names[tag]);
            EXPECT_GE(icon.width(), 30);
            EXPECT_LE(icon.bottom(), caption.top() + 0.5);
            EXPECT_TRUE(face.contains(icon.adjusted(0.5, 0.5, -0.5, -0.5)));
            EXPECT_TRUE(face.contains(caption.adjusted(0.5, 0.5, -0.5, -0.5)));
            // The caption is not squeezed: its whole line fits.
            EXPECT_GE(caption.width() + 0.5, button->titleLabel()->sizeThatFits(QSizeF()).width());
            // More than a third of the icon must show its ground colour: for 30 by 30 points at
            // zoom 2, over 30 * 30 * 4 / 3 = 1200 pixels. In the caption that colour must be
            // absent, or the icon would be reaching into it.
            EXPECT_GT(pixelsNear(shown, icon, iconGrounds[tag], zoom), icon.width() * icon.height() * zoom * zoom / 3);
            EXPECT_GT(pixelsNear(shown, caption, QColor("#2b2825"), zoom), 20);
            EXPECT_EQ(pixelsNear(shown, caption, iconGrounds[tag], zoom), 0);
        }
    }
}

TEST_F(MoreApps, WithoutAProductSheetAButtonOpensTheWebPage) {
    RecordingUrlOpener opener;
    open();
    tapOn(panel->appButtons()[1]);
    advance(0.01);
    EXPECT_EQ(opener.opened, QStringList({MakerApps::kPromoted[1].webAddress}));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(events(), QStringList({QString("EVENT_CATEGORY_MARKETING ") + MakerApps::kPromoted[1].eventAction}));
}

TEST_F(MoreApps, ALoadedProductIsPresentedAfterTheBusyOverlayAndClosesWithDone) {
    RecordingUrlOpener opener;
    auto store = installStore();
    open();
    tapOn(panel->appButtons()[0]);
    EXPECT_TRUE(overlayShown());
    ASSERT_EQ(store->requested, std::vector<long long>({MakerApps::kPromoted[0].storeId}));
    store->answer(true);
    advance(0.01);
    EXPECT_FALSE(overlayShown());
    auto* sheet = dynamic_cast<platform::StoreProductSheet*>(panel->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->itemIdentifier(), MakerApps::kPromoted[0].storeId);
    EXPECT_EQ(sheet->delegate(), panel.data());
    // 0.31 s lets the sheet finish coming in before finish() asks for its removal, and the same
    // again lets it leave.
    advance(0.31);
    sheet->finish();
    advance(0.31);
    EXPECT_EQ(panel->presentedViewController(), nullptr);
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(MoreApps, AProductThatCannotLoadGivesTheAlertAndPresentsNothing) {
    auto store = installStore();
    open();
    tapOn(panel->appButtons()[2]);
    store->answer(false);
    advance(0.01);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(panel->presentedViewController(), nullptr);
    platform::AlertController* alert = platform::AlertController::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Uh oh!");
    EXPECT_EQ(alert->message(), "There was a problem displaying the app");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "Ok");
    alert->pressButton(0);
    EXPECT_FALSE(panel.isNull());
}

// The answer may come after the user left: no alert then over whatever shows now.
TEST_F(MoreApps, AnAnswerAfterThePanelWentShowsNoAlert) {
    auto store = installStore();
    open();
    // Both answers are tried, since a failure could raise an alert and a success could present a
    // sheet from a destroyed panel. Each round needs a live panel to tap, hence the open() at its
    // end.
    for (const bool loaded : {false, true}) {
        tapOn(panel->appButtons()[2]);
        window->setRootViewController(nullptr);
        settleDeletions();
        // With the panel still alive the late answer would take the ordinary path and prove
        // nothing, so the test stops here.
        ASSERT_TRUE(panel.isNull());
        store->answer(loaded);
        advance(0.01);
        EXPECT_EQ(platform::AlertController::visibleAlert(), nullptr) << loaded;
        EXPECT_FALSE(overlayShown());
        open();
    }
}

// A lookup the store drops without an answer takes its waiting sheet with it.
TEST_F(MoreApps, ALookupDroppedUnansweredLeavesNoSheetBehind) {
    auto store = installStore();
    open();
    captureTraces();
    tapOn(panel->appButtons()[1]);
    ASSERT_EQ(store->pending.size(), 1u);
    EXPECT_EQ(countTraces("~StoreProductSheet"), 0);
    // The held callback is the last thing keeping the sheet alive. Dropping it runs the destructor
    // at once, and its trace takes the count from 0 to 1.
    store->pending.clear();
    EXPECT_EQ(countTraces("~StoreProductSheet"), 1);
    EXPECT_EQ(panel->presentedViewController(), nullptr);
}

TEST_F(MoreApps, OnATabletTheFirstAppAsksForItsTabletEdition) {
    useDevice("pad");
    auto store = installStore();
    open();
    tapOn(panel->appButtons()[0]);
    store->answer(false);
    advance(0.01);
    // The failed lookup left an alert up, which is closed so that it cannot come between the next
    // tap and the second button.
    platform::AlertController::visibleAlert()->pressButton(0);
    tapOn(panel->appButtons()[1]);
    // Only app 0 switches to padStoreId here; app 1 asks for its plain storeId on the tablet too.
    EXPECT_EQ(store->requested,
              std::vector<long long>({MakerApps::kPromoted[0].padStoreId, MakerApps::kPromoted[1].storeId}));
}

TEST_F(MoreApps, AButtonWithAnotherTagDoesNothing) {
    RecordingUrlOpener opener;
    open();
    // The buttons carry tags 0 to 2, so 5 matches none of them.
    panel->appButtons()[0]->setTag(5);
    captureTraces();
    tapOn(panel->appButtons()[0]);
    EXPECT_EQ(countTraces("Failed Line:"), 1);
    EXPECT_TRUE(opener.opened.isEmpty());
}

}  // namespace
