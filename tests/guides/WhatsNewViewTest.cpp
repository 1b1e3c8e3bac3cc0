/*
 * Checks the three-page news overlay: its pager, its entrance and exit on phone and tablet, and
 * its texts by region. show() loads the overlay for the device and default locale set at that
 * moment, so both must be chosen first, and lays it over the fixture's window. During an animation
 * center() already holds the final place while the presentation values are still on their way, and
 * advance() moves them along. A closed overlay deletes itself, which the tests see through a
 * QPointer that turns null.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QPointer>

#include "foundation/LocaleManager.h"
#include "guides/WhatsNewView.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/PageControl.h"
#include "platform/view/ScrollView.h"
#include "platform/view/TouchSimulator.h"
#include "tests/guides/GuideScreenFixture.h"
#include "ui/QSFonts.h"
#include "ui/QSTextView.h"

namespace {

class WhatsNew : public testing_support::GuideScreenFixture {
protected:
    void SetUp() override {
        GuideScreenFixture::SetUp();
        // Pins the region, which decides texts and fonts, so that the results do not depend on the
        // machine's own settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        // Does nothing when the overlay has already deleted itself, as the QPointer is null by
        // then.
        delete overlay.data();
        QLocale::setDefault(QLocale::system());
        GuideScreenFixture::TearDown();
    }
    // Shown as the home screen shows it: loaded, then laid over the screen.
    WhatsNewView* show() {
        // Empties the log first, so that requestedNames() lists just the layouts this load asks
        // for.
        platform::LayoutLoader::clearRequestedNames();
        overlay = WhatsNewView::loadFromLayout();
        if (overlay) window->view()->addSubview(overlay);
        return overlay;
    }
    void tapOn(platform::View* view) { tap(view->convertPointTo(view->bounds().center(), window->view())); }
    // Relies on the close button being the container's last subview; anything added after it would
    // receive the tap instead.
    platform::View* closeButton() {
        platform::View* container = overlay->pViewContainer();
        return container->subviews().back();
    }
    QPointer<WhatsNewView> overlay;
};

TEST_F(WhatsNew, PageControlFollowsTheNearestPage) {
    ASSERT_TRUE(show());
    platform::ScrollView* scroll = overlay->pMainScroll();
    const double width = scroll->bounds().width();
    EXPECT_EQ(scroll->contentSize(), overlay->pViewContents()->bounds().size());
    EXPECT_EQ(scroll->delegate(), overlay.data());
    const struct {
        double offsetPages;
        int page;
    } cases[] = {{0.49, 0}, {0.5, 1}, {1.2, 1}, {2.0, 2}, {1.0, 1}, {0.0, 0}};
    // A tie goes to the later page: 0.49 stays on 0, 0.5 already shows 1, and 1.2 falls back to 1.
    // The last two offsets move backwards to show that the control follows in both directions.
    for (const auto& c : cases) {
        scroll->setContentOffset(QPointF(c.offsetPages * width, 0));
        EXPECT_EQ(overlay->pPage()->currentPage(), c.page) << c.offsetPages;
    }
    // A bounce past the start truncates towards page 0.
    EXPECT_EQ(WhatsNewView::pageForOffset(-0.3 * width, width), 0);
}

// A wheel turn over the pager turns one whole page, as a drag does, and the drawn pager shows it.
TEST_F(WhatsNew, AWheelTurnSettlesOnTheNextPageAndBack) {
    ASSERT_TRUE(show());
    advance(1);
    platform::ScrollView* scroll = overlay->pMainScroll();
    const double width = scroll->bounds().width();
    const QPointF over = scroll->convertPointTo(scroll->bounds().center(), window->view());
    // The reference for the other pages, taken once the entrance has run out. Scrolling by whole
    // page widths must bring each page's text to this same place.
    const double firstTextX = overlay->pLbNews(0)->convertPointTo(QPointF(), window->view()).x();
    const struct {
        int steps;
        int page;
    } turns[] = {{-1, 1}, {-1, 2}, {-1, 2}, {1, 1}, {2, 0}};
    // Negative steps go forward. The second turn to page 2 starts there already and stays on the
    // last page; the closing turn of two steps goes from page 1 to page 0.
    for (const auto& turn : turns) {
        platform::TouchSimulator(*window).wheel(over, turn.steps);
        advance(0.5);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x(), turn.page * width) << turn.steps;
        EXPECT_EQ(overlay->pPage()->currentPage(), turn.page);
        // On screen the page's text stands where the first page's stood, not between two pages.
        EXPECT_NEAR(overlay->pLbNews(turn.page)->convertPointTo(QPointF(), window->view()).x(), firstTextX, 0.01);
    }
}

TEST_F(WhatsNew, OnAPhoneThePanelRisesFromBelowAndLeavesDownwards) {
    ASSERT_TRUE(show());
    EXPECT_EQ(platform::LayoutLoader::requestedNames(), QStringList({"WhatsNewView"}));
    EXPECT_EQ(overlay->frame(), QRectF(0, 0, 320, 568));
    platform::View* panel = overlay->pViewContainer();
    // A centre at 568 - half puts the panel's lower edge on the bottom of the 568 high screen; 568
    // + half puts its upper edge there, just out of sight.
    const double half = panel->bounds().height() / 2;
    EXPECT_DOUBLE_EQ(panel->center().y(), 568 - half);
    EXPECT_DOUBLE_EQ(panel->presentationCenter().y(), 568 + half);
    // Partway through the slide. The next advance makes it 0.31 in all, by which time the panel
    // must have arrived.
    advance(0.15);
    EXPECT_GT(panel->presentationCenter().y(), 568 - half);
    EXPECT_LT(panel->presentationCenter().y(), 568 + half);
    advance(0.16);
    EXPECT_DOUBLE_EQ(panel->presentationCenter().y(), 568 - half);
    EXPECT_DOUBLE_EQ(panel->center().x(), 160);

    tapOn(closeButton());
    EXPECT_DOUBLE_EQ(panel->center().y(), 568 + half);
    // The overlay has to stay in the window until the slide is over, or the panel would vanish
    // without leaving downwards.
    EXPECT_EQ(overlay->superview(), window->view());
    advance(0.31);
    settleDeletions();
    EXPECT_TRUE(overlay.isNull());
}

TEST_F(WhatsNew, OnATabletThePanelPopsInAndOutInTheMiddle) {
    // Must come before show(), because the layout's name is picked while loading.
    useDevice("pad");
    ASSERT_TRUE(show());
    EXPECT_EQ(platform::LayoutLoader::requestedNames(), QStringList({"WhatsNewView_pad"}));
    EXPECT_EQ(overlay->frame(), QRectF(0, 0, 768, 1024));
    platform::View* panel = overlay->pViewContainer();
    EXPECT_EQ(panel->center(), QPointF(384, 512));
    advance(0.05);
    // m11 is the horizontal scale. Any value but 1 shows the pop under way, whether it is below or
    // above full size at this moment.
    EXPECT_NE(panel->presentationTransform().m11(), 1.0);
    advance(0.5);
    EXPECT_DOUBLE_EQ(panel->presentationTransform().m11(), 1.0);

    tapOn(closeButton());
    advance(0.2);
    EXPECT_FALSE(overlay.isNull());
    // The centre has not moved, which tells this exit from the phone's slide.
    EXPECT_EQ(panel->center(), QPointF(384, 512));
    advance(0.3);
    settleDeletions();
    EXPECT_TRUE(overlay.isNull());
}

TEST_F(WhatsNew, TheThreeTextsFollowTheRegionInItsFont) {
    const struct {
        QLocale locale;
        int language;
        QString font;
    } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), LOCALE_ENGLISH, QSFonts::kDefaultFontName},
                 {QLocale(QLocale::Korean, QLocale::SouthKorea), LOCALE_KOREAN, QSFonts::kKoreanFontName},
                 {QLocale(QLocale::Japanese, QLocale::Japan), LOCALE_JAPANESE, QSFonts::kJapaneseFontName}};
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        // The overlay shown before was built for the previous region, so each round loads a new
        // one. In the first round the pointer is null and the delete does nothing.
        delete overlay.data();
        ASSERT_TRUE(show());
        for (int page = 0; page < 3; ++page) {
            QSTextView* text = overlay->pLbNews(page);
            // The texts have consecutive ids: pages 0, 1 and 2 use 3444, 3445 and 3446. The check
            // for emptiness keeps a missing entry from passing as two equal empty strings.
            const QString expected = LocaleManager::stringByLocale(3444 + page, c.language);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(text->text(), expected) << c.font.toStdString() << page;
            EXPECT_EQ(text->font().name(), c.font) << page;
        }
    }
    // The comparisons above take both sides by id and would accept any text stored there; a known
    // word ties the id to its content.
    EXPECT_TRUE(LocaleManager::stringByLocale(3444, LOCALE_ENGLISH).contains("tutorials"));
}

}  // namespace
