/*
 * Walks the tutorial guide, a menu of nine topics whose 62 pages lie side by side in one scrolling
 * strip, and the row of page dots that goes with it. Tapping a menu entry slides the strip in at
 * that topic's first page. From then on the scroll offset decides the current page, and title,
 * dots and loaded pictures must follow it; a current page of -1 means the menu is showing. Topics
 * and pages count from 0, while picture names and the numbers shown count from 1.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <QPointer>

#include "foundation/LocaleManager.h"
#include "guides/PageIndicatorView.h"
#include "guides/Tutorial_GuideViewController.h"
#include "guides/Tutorial_Main_Button.h"
#include "guides/Tutorial_Page.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/TouchSimulator.h"
#include "tests/guides/GuideScreenFixture.h"
#include "tests/support/Sanitizers.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSTextView.h"

namespace {

using Guide = Tutorial_GuideViewController;

class TutorialGuide : public testing_support::GuideScreenFixture {
protected:
    void SetUp() override {
        GuideScreenFixture::SetUp();
        // The default locale is shared by the whole process and titles are compared with English
        // literals, so it is fixed before a guide is built and put back in TearDown().
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        // A guide that has closed itself leaves the QPointer null, and deleting null does nothing,
        // so this works whether or not the test closed it.
        delete guide.data();
        QLocale::setDefault(QLocale::system());
        GuideScreenFixture::TearDown();
    }
    Guide* open() {
        guide = new Guide();
        window->view()->addSubview(guide->view());
        return guide;
    }
    void tapOn(platform::View* view) { tap(view->convertPointTo(view->bounds().center(), window->view())); }
    // The index is not checked and must be from 0 to 8. The result is null if the subview is of
    // another type, which the menu test asserts against.
    Tutorial_Main_Button* entry(int k) {
        return dynamic_cast<Tutorial_Main_Button*>(guide->mainContainer()->subviews()[k]);
    }
    // Scrolling comes first because tapOn() takes the entry's position at the time of the call.
    // The clock then runs just past the slide, so the strip is at rest when this returns.
    void openTopic(int k) {
        // The lower entries are reached by scrolling the menu first.
        guide->mainScrollView()->scrollRectToVisible(entry(k)->frame(), false);
        tapOn(entry(k));
        advance(Guide::kSlideDuration + 0.01);
    }
    // The strip pages that hold a picture now.
    std::vector<int> pagesWithPictures() {
        std::vector<int> pages;
        for (int p = 0; p < Guide::kPageCount; ++p)
            if (!guide->pageAt(p)->pMainImage()->image().isNull()) pages.push_back(p);
        return pages;
    }
    // Pages are as wide as the strip, so page 18 on a phone starts at 18 * 320 = 5760. The guide
    // reacts within the call, and callers read the new state without advancing the clock.
    void scrollTo(int page) {
        const double width = guide->contentScrollView()->bounds().width();
        guide->contentScrollView()->setContentOffset(QPointF(page * width, 0));
    }
    static QString title(int topic) { return LocaleManager::stringByLocale(Guide::kFirstTitleTextId + topic); }

    QPointer<Guide> guide;
};

TEST(TutorialTopics, LookupsFollowTheTopicTable) {
    const struct {
        // A topic's first page is the sum of the page counts before it: 6 + 6 + 6 = 18 for topic
        // 3, and 18 + 8 = 26 for topic 4. The rows sit on both sides of such borders. Page -1
        // gives topic 0 with index -1, and is left out of the reverse lookup.
        int page, topic, index;
    } walks[] = {{0, 0, 0}, {5, 0, 5}, {6, 1, 0}, {17, 2, 5}, {18, 3, 0}, {25, 3, 7},
                 {26, 4, 0}, {55, 7, 5}, {56, 8, 0}, {61, 8, 5}, {-1, 0, -1}};
    for (const auto& w : walks) {
        int topic = 0, index = 0;
        Guide::getTypeNIndexWithPageNum(w.page, &topic, &index);
        EXPECT_EQ(topic, w.topic) << w.page;
        EXPECT_EQ(index, w.index) << w.page;
        if (w.page >= 0) EXPECT_EQ(Guide::getPageNumWithType(w.topic, w.index), w.page);
    }
    // Page 62 is one past the end and must leave both outputs alone. They start at 4 and 3 so that
    // an untouched value cannot be mistaken for a reset to 0.
    int topic = 4, index = 3;
    Guide::getTypeNIndexWithPageNum(62, &topic, &index);
    EXPECT_EQ(topic, 4);
    EXPECT_EQ(index, 3);

    const int counts[] = {6, 6, 6, 8, 8, 8, 8, 6, 6};
    int total = 0;
    for (int t = 0; t < 9; ++t) {
        EXPECT_EQ(Guide::getPageCountWithType(t), counts[t]);
        EXPECT_EQ(Guide::topicForTag(t), t);
        EXPECT_EQ(Guide::pictureNumberOfTopic(t), t + 1);
        total += counts[t];
    }
    EXPECT_EQ(total, Guide::kPageCount);
    // Outside the table the page count and the picture number fall to 0, which no real topic has.
    // The topic for an unknown tag also falls to 0, but that is the first topic, so callers cannot
    // tell the two apart.
    for (int outside : {-1, 9}) {
        EXPECT_EQ(Guide::getPageCountWithType(outside), 0);
        EXPECT_EQ(Guide::topicForTag(outside), 0);
        EXPECT_EQ(Guide::pictureNumberOfTopic(outside), 0);
    }
    EXPECT_EQ(Guide::imageNameForPage(3, 7), "c4_p8.jpg");
    EXPECT_EQ(Guide::imageNameForPage(0, 0), "c1_p1.jpg");
    // Every page's picture is in the bundle.
    for (int p = 0; p < Guide::kPageCount; ++p) {
        Guide::getTypeNIndexWithPageNum(p, &topic, &index);
        EXPECT_FALSE(Guide::getImageFromPageType(topic, index).isNull()) << p;
    }
}

TEST_F(TutorialGuide, TheMenuListsTheNineTopicsStacked) {
    platform::LayoutLoader::clearRequestedNames();
    open();
    EXPECT_EQ(platform::LayoutLoader::requestedNames().first(), "Tutorial_GuideViewController");
    ASSERT_EQ(guide->mainContainer()->subviews().size(), 9u);
    // Adds up the entry heights, so each entry must start where the one before it ends, and the
    // final sum must equal the height of the scrollable content.
    double y = 0;
    for (int k = 0; k < 9; ++k) {
        Tutorial_Main_Button* item = entry(k);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->frame().topLeft(), QPointF(0, y));
        EXPECT_EQ(item->tag(), k);
        EXPECT_EQ(item->pCountLabel()->text(), QString::asprintf("%02d", k + 1));
        EXPECT_EQ(item->pTextLabel()->text(), title(k));
        EXPECT_FALSE(item->pMainImage()->image().isNull());
        EXPECT_TRUE(platform::BundleImages::requestedNames().contains(QString("tutorial_thb_%1.png").arg(k + 1)));
        y += item->bounds().height();
    }
    EXPECT_EQ(title(3), "Dimension Distortion (1)");
    EXPECT_EQ(guide->mainScrollView()->contentSize(), QSizeF(320, y));
    EXPECT_EQ(guide->curPage(), -1);
    EXPECT_TRUE(guide->pageIndicator()->isHidden());
    EXPECT_EQ(guide->titleLabel()->text(), "SPECIAL TUTORIAL");
}

TEST_F(TutorialGuide, OpeningTopicThreeShowsItsFirstPageWithEightDots) {
    open();
    openTopic(3);
    EXPECT_EQ(guide->curPage(), 18);
    EXPECT_EQ(guide->contentScrollView()->contentOffset(), QPointF(18 * 320, 0));
    // Equal centres show that the strip has finished sliding and now covers the menu.
    EXPECT_EQ(guide->contentScrollView()->center(), guide->mainScrollView()->center());
    EXPECT_EQ(guide->titleLabel()->text(), "Dimension Distortion (1)");
    Tutorial_Page* page = guide->pageAt(18);
    EXPECT_EQ(page->pCountLabel()->text(), "04");
    EXPECT_EQ(page->pTitleLabel()->text(), "Dimension Distortion (1)");
    // Page texts follow the page number from id 3382, so page 18 has 3382 + 18 = 3400.
    EXPECT_EQ(page->pTextView()->text(), LocaleManager::stringByLocale(3400));
    EXPECT_FALSE(page->pTextView()->isEditable());
    EXPECT_FALSE(page->pTextView()->isSelectable());
    PageIndicatorView* dots = guide->pageIndicator();
    EXPECT_FALSE(dots->isHidden());
    EXPECT_EQ(dots->dots().size(), 8u);
    EXPECT_EQ(dots->getCurPage(), 0);
    // The plain dot of the current page is hidden, and the orange one takes its exact place.
    EXPECT_TRUE(dots->dots()[0]->isHidden());
    EXPECT_EQ(dots->pCurDot()->center(), dots->dots()[0]->center());
    EXPECT_EQ(pagesWithPictures(), (std::vector<int>{17, 18, 19}));
    // The page's picture is what is drawn at the top of the page in view (a 640 x 480 picture
    // filling the 320 x 240 points under the 44-point bar).
    const QImage shot = window->renderImage(1);
    const QImage picture = page->pMainImage()->image().pixels();
    ASSERT_EQ(picture.size(), QSize(640, 480));
    // The picture has two pixels per point and starts below the bar: point (160, 120) is read at
    // (160, 164) in the shot and at (320, 240) in the picture. The colours need only be close,
    // since scaled drawing does not repeat the source pixels exactly.
    for (const QPoint at : {QPoint(20, 20), QPoint(160, 120), QPoint(250, 200)}) {
        const QColor drawn(shot.pixel(at + QPoint(0, 44)));
        const QColor expected(picture.pixel(at * 2));
        EXPECT_NEAR(drawn.red(), expected.red(), 40) << at.x() << "," << at.y();
        EXPECT_NEAR(drawn.green(), expected.green(), 40) << at.x() << "," << at.y();
    }
}

TEST_F(TutorialGuide, SwipingAcrossTopicsFollowsTitleAndDots) {
    open();
    openTopic(2);
    scrollTo(17);
    EXPECT_EQ(guide->titleLabel()->text(), title(2));
    EXPECT_EQ(guide->pageIndicator()->dots().size(), 6u);
    EXPECT_EQ(guide->pageIndicator()->getCurPage(), 5);
    scrollTo(18);
    EXPECT_EQ(guide->curPage(), 18);
    EXPECT_EQ(guide->titleLabel()->text(), title(3));
    EXPECT_EQ(guide->pageIndicator()->dots().size(), 8u);
    EXPECT_EQ(guide->pageIndicator()->getCurPage(), 0);

    for (int p = 19; p <= 25; ++p) scrollTo(p);
    // Topics 3 and 4 both have eight pages, so crossing from page 25 to 26 must keep the very same
    // dot views and only move the current dot back to 0.
    const std::vector<platform::ImageView*> before = guide->pageIndicator()->dots();
    EXPECT_EQ(guide->pageIndicator()->getCurPage(), 7);
    scrollTo(26);
    EXPECT_EQ(guide->titleLabel()->text(), title(4));
    EXPECT_EQ(guide->pageIndicator()->dots(), before);
    EXPECT_EQ(guide->pageIndicator()->getCurPage(), 0);
}

TEST_F(TutorialGuide, ArrowsRunIntoTheNextTopicAndTheEndsHaveNone) {
    open();
    openTopic(0);
    EXPECT_TRUE(guide->pageAt(0)->pLeftButton()->isHidden());
    EXPECT_FALSE(guide->pageAt(0)->pRightButton()->isHidden());
    EXPECT_TRUE(guide->pageAt(61)->pRightButton()->isHidden());
    EXPECT_FALSE(guide->pageAt(61)->pLeftButton()->isHidden());
    for (int p = 1; p < 61; ++p) {
        EXPECT_FALSE(guide->pageAt(p)->pLeftButton()->isHidden()) << p;
        EXPECT_FALSE(guide->pageAt(p)->pRightButton()->isHidden()) << p;
    }
    // The arrow can be tapped only once its page is in view, because the tap goes to a point in
    // the window and not to the button itself.
    for (int p = 1; p <= 5; ++p) scrollTo(p);
    ASSERT_EQ(guide->curPage(), 5);
    tapOn(guide->pageAt(5)->pRightButton());
    advance(0.31);
    EXPECT_EQ(guide->curPage(), 6);
    EXPECT_EQ(guide->contentScrollView()->contentOffset(), QPointF(6 * 320, 0));
    EXPECT_EQ(guide->titleLabel()->text(), title(1));
    EXPECT_EQ(guide->pageIndicator()->getCurPage(), 0);
    tapOn(guide->pageAt(6)->pLeftButton());
    advance(0.31);
    EXPECT_EQ(guide->curPage(), 5);
    EXPECT_EQ(guide->titleLabel()->text(), title(0));
}

TEST_F(TutorialGuide, OnlyThePageInViewAndItsNeighboursHoldPictures) {
    open();
    openTopic(1);
    for (int p = 7; p <= 10; ++p) scrollTo(p);
    EXPECT_EQ(pagesWithPictures(), (std::vector<int>{9, 10, 11}));
    scrollTo(11);
    EXPECT_EQ(pagesWithPictures(), (std::vector<int>{10, 11, 12}));
    // A jump several pages on still keeps three.
    scrollTo(40);
    EXPECT_EQ(pagesWithPictures(), (std::vector<int>{39, 40, 41}));
}

TEST_F(TutorialGuide, AnOverscrollPastTheLastPageStaysOnIt) {
    open();
    openTopic(8);
    platform::ScrollView* strip = guide->contentScrollView();
    for (int p = 57; p <= 61; ++p) scrollTo(p);
    const QRectF past(62.6 * strip->bounds().width(), 0, strip->bounds().width(), strip->bounds().height());
    // Setting the bounds directly and then calling the scroll callback by hand shows the guide an
    // offset of 62.6 * 320 = 20032, past the last page's 61 * 320 = 19520. Without a limit this
    // would give page 62, which does not exist.
    strip->setBounds(past);
    guide->scrollViewDidScroll(strip);
    EXPECT_EQ(guide->curPage(), 61);
    EXPECT_EQ(guide->titleLabel()->text(), title(8));
    EXPECT_EQ(pagesWithPictures(), (std::vector<int>{60, 61}));
}

TEST_F(TutorialGuide, BackLeavesTheStripThenClosesAndHomeClosesAtOnce) {
    open();
    openTopic(4);
    tapOn(guide->backButton());
    // The page is given up at the tap itself, before the strip has moved. Only after the slide
    // does its centre lie at 480, one screen width to the right of its place in view.
    EXPECT_EQ(guide->curPage(), -1);
    advance(0.31);
    EXPECT_DOUBLE_EQ(guide->contentScrollView()->center().x(), 320 + 160);
    EXPECT_EQ(guide->titleLabel()->text(), "SPECIAL TUTORIAL");
    EXPECT_TRUE(guide->pageIndicator()->isHidden());
    tapOn(guide->backButton());
    // Deletion is deferred, so it has to be settled before the QPointer can be expected to be
    // null.
    settleDeletions();
    EXPECT_TRUE(guide.isNull());

    open();
    openTopic(0);
    tapOn(guide->homeButton());
    settleDeletions();
    EXPECT_TRUE(guide.isNull());
}

// Back, then a topic tapped while the strip is still sliding out: the topic's title and dots
// stay, in the state and on the screen. Mouse presses on the window's widget, as a user gives them.
TEST_F(TutorialGuide, ATopicTappedWhileBackSlidesOutKeepsItsTitleAndDots) {
    open();
    openTopic(0);
    platform::TouchSimulator mouse(*window);
    const auto centreOf = [&](platform::View* v) { return v->convertPointTo(v->bounds().center(), window->view()); };
    mouse.tap(centreOf(guide->backButton()));
    // Stops the clock partway through the slide, so the next tap lands while Back is still under
    // way.
    advance(0.1);
    mouse.tap(centreOf(entry(3)));
    // Long enough for both slides to end, so anything done at the end of the interrupted one has
    // happened before the title and dots are checked.
    advance(1.0);
    EXPECT_EQ(guide->curPage(), Guide::getPageNumWithType(3, 0));
    EXPECT_EQ(guide->titleLabel()->text(), title(3));
    PageIndicatorView* dots = guide->pageIndicator();
    EXPECT_FALSE(dots->isHidden());
    EXPECT_EQ(dots->getMaxPages(), 8);
    EXPECT_EQ(dots->getCurPage(), 0);
    // The orange dot shows on the rendered window.
    const QImage shot = window->renderImage(1);
    const QColor dot = shot.pixelColor(centreOf(dots->pCurDot()).toPoint());
    EXPECT_GT(dot.red(), 200);
    EXPECT_GT(dot.green(), 120);
    EXPECT_LT(dot.blue(), 80);
}

// Resident memory of the process now, in bytes, once the allocator has handed back what is free.
qint64 residentBytes() {
    malloc_trim(0);
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages, so 25600 pages of 4096 bytes give 104857600 bytes. A
    // failed read gives -1, which stops the memory test at its first figure and cannot raise the
    // peak later.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// Paging through the whole strip keeps memory near what the first page took: the page in view
// and its neighbours hold pictures, and the image cache lets the others go.
TEST_F(TutorialGuide, PagingThroughAllPagesKeepsMemoryWithinTwentyMegabytesOfTheFirstPage) {
    if (testing_support::kUnderAddressSanitizer) GTEST_SKIP() << "memory figures mean nothing under AddressSanitizer";
    useDevice("pad");
    // Emptying the cache keeps pictures loaded by earlier tests out of the first figure, which
    // would otherwise hide growth.
    platform::BundleImages::clearCache();
    open();
    openTopic(0);
    window->renderImage();  // the first page as shown
    const qint64 first = residentBytes();
    ASSERT_GT(first, 0);
    qint64 peak = first;
    for (int page = 1; page < Guide::kPageCount; ++page) {
        scrollTo(page);
        // Rendering makes the page actually draw, so the memory that drawing takes is counted in
        // the peak.
        window->renderImage();
        peak = std::max(peak, residentBytes());
        EXPECT_LE(pagesWithPictures().size(), 3u) << page;
    }
    RecordProperty("first_page_bytes", QString::number(first).toStdString());
    RecordProperty("peak_bytes", QString::number(peak).toStdString());
    std::printf("tutorial memory: first page %.1f MB, peak %.1f MB\n", first / 1048576.0, peak / 1048576.0);
    EXPECT_LE(peak - first, 20 * 1024 * 1024);
    // The cache may stand up to 8 MB above its limit here, so the check bounds it without
    // demanding an exact fit.
    EXPECT_LE(platform::BundleImages::cachedBytes(), platform::BundleImages::cacheLimit() + 8 * 1024 * 1024);
}

TEST_F(TutorialGuide, APageTextOutsideTheStripGivesNoPage) {
    open();
    captureTraces();
    // Valid text ids run from 3382 to 3443, one for each of the 62 pages. The ids just outside
    // give null and leave one trace each.
    EXPECT_EQ(guide->getTutorialView(3381), nullptr);
    EXPECT_EQ(guide->getTutorialView(3444), nullptr);
    EXPECT_EQ(countTraces("Failed Line:"), 2);
    Tutorial_Page* last = guide->getTutorialView(3443);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->pCountLabel()->text(), "09");
    EXPECT_TRUE(last->pRightButton()->isHidden());
    // The caller owns the page it receives here, so the test has to delete it.
    delete last;
}

TEST_F(TutorialGuide, TheTallPhoneGainsEightyEightPoints) {
    open();
    EXPECT_DOUBLE_EQ(guide->view()->frame().height(), 568);
    // The tall screen has 568 - 480 = 88 points more. The strip, the menu and the page text grow
    // by that much, while the dots keep their size and move down by it.
    EXPECT_DOUBLE_EQ(guide->contentScrollView()->frame().height(), 436 + 88);
    EXPECT_DOUBLE_EQ(guide->mainScrollView()->frame().height(), 436 + 88);
    EXPECT_DOUBLE_EQ(guide->pageIndicator()->center().y(), 466 + 4.5 + 88);
    openTopic(0);
    EXPECT_DOUBLE_EQ(guide->pageAt(0)->frame().height(), 436 + 88);
    EXPECT_DOUBLE_EQ(guide->pageAt(0)->pTextView()->frame().height(), 120 + 88);
}

TEST_F(TutorialGuide, TheShortPhoneKeepsTheLayoutHeights) {
    useDevice("phone");
    open();
    EXPECT_DOUBLE_EQ(guide->view()->frame().height(), 480);
    EXPECT_DOUBLE_EQ(guide->contentScrollView()->frame().height(), 436);
    openTopic(0);
    EXPECT_DOUBLE_EQ(guide->pageAt(0)->frame().height(), 436);
}

TEST_F(TutorialGuide, OnATabletTheLayoutsAndThumbnailsAreThePadOnes) {
    useDevice("pad");
    platform::LayoutLoader::clearRequestedNames();
    open();
    openTopic(0);
    const QStringList names = platform::LayoutLoader::requestedNames();
    EXPECT_EQ(names.first(), "Tutorial_GuideViewController_pad");
    EXPECT_TRUE(names.contains("Tutorial_Main_Button_pad"));
    EXPECT_TRUE(names.contains("Tutorial_Page_pad"));
    // The phone layout must not be loaded at all, not even beside the pad one.
    EXPECT_FALSE(names.contains("Tutorial_Page"));
    EXPECT_TRUE(platform::BundleImages::requestedNames().contains("tutorial_thb_1_pad.png"));
    EXPECT_DOUBLE_EQ(guide->pageAt(0)->pTextView()->font().pointSize(), 25);
    EXPECT_EQ(guide->contentScrollView()->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(guide->contentScrollView()->contentSize().width(), 62 * 768);
}

// The indicators here are built directly and never put in the window; the base fixture still
// supplies the clock that their animation runs on.
class PageDots : public testing_support::GuideScreenFixture {};

TEST_F(PageDots, DotsStepTenPointsAndTheOrangeDotPulsesOntoThePage) {
    PageIndicatorView dots(QRectF(100, 50, 10, 10));
    const QPointF centre = dots.center();
    EXPECT_TRUE(dots.pCurDot()->isHidden());
    EXPECT_EQ(dots.getMaxPages(), -1);
    dots.setMaxpages(4);
    const QSizeF image = platform::BundleImages::named("dots_wh.png").size();
    ASSERT_EQ(dots.dots().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dots.dots()[i]->frame(), QRectF(0.25 * image.width() + 10 * i, 0, 0.33 * image.width(),
                                                  0.33 * image.height()));
    const QRectF last = dots.dots().back()->frame();
    EXPECT_DOUBLE_EQ(dots.bounds().width(), last.right() + 1);
    EXPECT_DOUBLE_EQ(dots.bounds().height(), last.height() + 1);
    EXPECT_EQ(dots.center(), centre);
    // The orange dot must remain the last subview, so that it is drawn over the plain ones.
    EXPECT_EQ(dots.subviews().back(), dots.pCurDot());

    dots.setCurPage(2, true);
    EXPECT_EQ(dots.getCurPage(), 2);
    EXPECT_TRUE(dots.dots()[2]->isHidden());
    EXPECT_FALSE(dots.pCurDot()->isHidden());
    // The pulse shrinks to 0.8, overshoots to 1.1 and settles at 1.0, a tenth of a second apart.
    // The presentation transform is read because it shows the scale partway through the animation.
    advance(0.1);
    EXPECT_NEAR(dots.pCurDot()->presentationTransform().m11(), 0.8, 1e-9);
    advance(0.1);
    EXPECT_NEAR(dots.pCurDot()->presentationTransform().m11(), 1.1, 1e-9);
    advance(0.1);
    EXPECT_NEAR(dots.pCurDot()->presentationTransform().m11(), 1.0, 1e-9);
    EXPECT_EQ(dots.pCurDot()->center(), dots.dots()[2]->center());
}

TEST_F(PageDots, RepeatsAndIndicesOutsideTheDotsChangeNothing) {
    PageIndicatorView dots;
    // With no dots there is no valid index, so even page 0 is refused and the current page stays
    // -1.
    dots.setCurPage(0, false);
    EXPECT_EQ(dots.getCurPage(), -1);
    dots.setMaxpages(3);
    const std::vector<platform::ImageView*> made = dots.dots();
    dots.setMaxpages(3);
    EXPECT_EQ(dots.dots(), made);
    dots.setCurPage(1, false);
    // Three kinds of refusal: 1 is already current, 3 is one past the last of three dots, and -1
    // lies before the first.
    for (int ignored : {1, 3, -1}) {
        dots.setCurPage(ignored, false);
        EXPECT_EQ(dots.getCurPage(), 1) << ignored;
    }
    EXPECT_TRUE(dots.dots()[1]->isHidden());
    EXPECT_FALSE(dots.dots()[0]->isHidden());
    const QRectF frame = dots.frame();
    dots.setMaxpages(0);
    EXPECT_TRUE(dots.dots().empty());
    // With no dots left there is nothing to measure, so the view keeps its former frame and does
    // not collapse.
    EXPECT_EQ(dots.frame(), frame);
}

}  // namespace
