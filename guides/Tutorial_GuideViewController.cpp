/*
 * Runs a menu of topics and a horizontal strip holding the pages of all topics end to end. Tapping
 * a menu entry rebuilds the strip, loads the pictures around the topic's first page and slides the
 * strip over the menu. From then on scrolling drives the title, dots and pictures through
 * scrollViewDidScroll(), while the arrow buttons only move the offset and the current page. The
 * topic table converts between a page number in the strip and a topic with an index inside it, and
 * _nCurPage, shared by these paths, is -1 while no page is open.
 */
#include "guides/Tutorial_GuideViewController.h"

#include <QPointer>
#include <algorithm>

#include "foundation/LocaleManager.h"
#include "foundation/QSDeviceInfo.h"
#include "guides/GuideLayoutClasses.h"
#include "guides/PageIndicatorView.h"
#include "guides/Tutorial_Main_Button.h"
#include "guides/Tutorial_Page.h"
#include "platform/Trace.h"
#include "platform/anim/Animator.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/layout/Outlets.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ImageView.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSTextView.h"

using platform::Animator;

namespace {

// One row per topic. The row's position must equal its tag, and the page counts must add up to
// kPageCount, because strip page numbers are worked out by summing them.
struct Topic {
    int tag;
    const char* number;
    int pages;
    int picture;
};

constexpr Topic kTopics[Tutorial_GuideViewController::kTopicCount] = {
    {0, "01", 6, 1}, {1, "02", 6, 2}, {2, "03", 6, 3}, {3, "04", 8, 4}, {4, "05", 8, 5},
    {5, "06", 8, 6}, {6, "07", 8, 7}, {7, "08", 6, 8}, {8, "09", 6, 9},
};

// Gives null outside the table, which lets the lookups below choose their own fallback.
const Topic* topicAt(int topic) {
    return topic >= 0 && topic < Tutorial_GuideViewController::kTopicCount ? &kTopics[topic] : nullptr;
}

constexpr double kButtonImageScale = 0.33;

}  // namespace

Tutorial_GuideViewController::Tutorial_GuideViewController() : platform::ViewController(guideLayoutName(QStringLiteral("Tutorial_GuideViewController"))) {}

Tutorial_GuideViewController::~Tutorial_GuideViewController() {
    // The strip was given this controller as its delegate, so the link is cut before the
    // controller goes away.
    if (_pContentScrollView) _pContentScrollView->setDelegate(nullptr);
    MX_TRACE("%s", __func__);
}

void Tutorial_GuideViewController::bindOutlets(platform::Outlets& outlets) {
    outlets.bind("_pMainScrollView", &_pMainScrollView);
    outlets.bind("_pMainContainer", &_pMainContainer);
    outlets.bind("_pContentScrollView", &_pContentScrollView);
    outlets.bind("_pContentContainer", &_pContentContainer);
    outlets.bind("_pTitleLabel", &_pTitleLabel);
    outlets.bind("_pBackButton", &_pBackButton);
    outlets.bind("_pHomeButton", &_pHomeButton);
    outlets.bind("_pPageIndicator", &_pPageIndicator);
    outlets.action("onNaviButtonClicked:", [this](platform::Control* sender) { onNaviButtonClicked(sender); });
}

void Tutorial_GuideViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // These five views are used later without further checks, so the setup stops if one is
    // missing. The label and the two buttons are optional and tested where they are used.
    if (!_pMainScrollView || !_pMainContainer || !_pContentScrollView || !_pContentContainer || !_pPageIndicator) {
        MX_TRACE_FAILED();
        return;
    }
    // Must come before the tall screen layout: setMainMenu() sets the container's height outright
    // and would wipe out the extra points added there.
    setMainMenu();
    _pContentScrollView->setDelegate(this);
    if (QSDeviceInfo::isIphone5()) applyTallScreenLayout();
    if (_pBackButton) _pBackButton->setCenterImageName(QStringLiteral("icon_back_white.png"), kButtonImageScale);
    if (_pHomeButton) _pHomeButton->setCenterImageName(QStringLiteral("icon_home_white.png"), kButtonImageScale);
    if (_pTitleLabel) _pTitleLabel->setDefaultFont();
}

void Tutorial_GuideViewController::growHeight(platform::View* view, double extra) {
    QRectF frame = view->frame();
    frame.setHeight(frame.height() + extra);
    view->setFrame(frame);
}

void Tutorial_GuideViewController::applyTallScreenLayout() {
    growHeight(view(), kTallScreenExtra);
    for (platform::View* grown : {static_cast<platform::View*>(_pContentContainer),
                                  static_cast<platform::View*>(_pContentScrollView), _pMainContainer,
                                  static_cast<platform::View*>(_pMainScrollView)})
        growHeight(grown, kTallScreenExtra);
    // Moves down by the same amount the views grew, which keeps its distance from the bottom edge.
    _pPageIndicator->setCenter(_pPageIndicator->center() + QPointF(0, kTallScreenExtra));
}

// Stacks the entries by adding up their heights. With entries 100 points high, the third sits at y
// = 200 and the container ends up 900 high, which also becomes the scrollable size.
void Tutorial_GuideViewController::setMainMenu() {
    double y = 0;
    for (int k = 0; k < kTopicCount; ++k) {
        Tutorial_Main_Button* entry = Tutorial_Main_Button::loadFromLayout();
        if (!entry) return;
        const QSizeF size = entry->bounds().size();
        entry->setFrame(QRectF(0, y, size.width(), size.height()));
        if (entry->pCountLabel()) entry->pCountLabel()->setText(QString::fromLatin1(kTopics[k].number));
        if (entry->pTextLabel()) entry->pTextLabel()->setText(LocaleManager::stringByLocale(kFirstTitleTextId + k));
        if (entry->pMainImage()) entry->pMainImage()->setImage(platform::BundleImages::named(thumbnailNameForTopic(k)));
        _pMainContainer->addSubview(entry);
        entry->addAction(platform::TouchUpInside, [this](platform::Control* sender) { onButtonClicked(sender); });
        // The tag carries the topic number to onButtonClicked().
        entry->setTag(k);
        y += size.height();
    }
    _pMainContainer->setFrame(QRectF(0, 0, _pMainContainer->bounds().width(), y));
    _pMainScrollView->setContentSize(_pMainContainer->bounds().size());
}

QString Tutorial_GuideViewController::thumbnailNameForTopic(int topic) {
    // File numbers start at 1, so topic 0 uses tutorial_thb_1.png, or tutorial_thb_1_pad.png on a
    // pad.
    const QString base = QStringLiteral("tutorial_thb_%1").arg(topic + 1);
    return QSDeviceInfo::isPad() ? base + QStringLiteral("_pad.png") : base + QStringLiteral(".png");
}

Tutorial_Page* Tutorial_GuideViewController::getTutorialView(int textId) {
    // One text id stands for one page, so an id outside the range has no page to build.
    if (textId < kFirstPageTextId || textId > kLastPageTextId) {
        MX_TRACE_FAILED();
        return nullptr;
    }
    Tutorial_Page* page = Tutorial_Page::loadFromLayout();
    if (!page) return nullptr;
    // The ends of the strip have no neighbour on that side, so their outward arrow is hidden. This
    // also keeps the arrow handlers from asking for page -1 or 62.
    if (page->pLeftButton() && textId == kFirstPageTextId) page->pLeftButton()->setHidden(true);
    if (page->pRightButton() && textId == kLastPageTextId) page->pRightButton()->setHidden(true);
    int topic = 0;
    int index = 0;
    // Text id 3400 is page 18, which is topic 3, index 0, so the page shows the number 04 and
    // title text 3376.
    getTypeNIndexWithPageNum(textId - kFirstPageTextId, &topic, &index);
    if (page->pTextView()) {
        page->pTextView()->setText(LocaleManager::stringByLocale(textId));
        page->pTextView()->setLocaleFont();
    }
    if (page->pCountLabel()) page->pCountLabel()->setText(QString::fromLatin1(kTopics[topic].number));
    if (page->pTitleLabel()) {
        page->pTitleLabel()->setText(LocaleManager::stringByLocale(kFirstTitleTextId + topic));
        page->pTitleLabel()->setLocaleFont();
    }
    page->setDelegate(this);
    return page;
}

// Throws away the old pages and builds the strip anew, without pictures. showImageWithPageNum()
// has to follow for the pages in view.
void Tutorial_GuideViewController::setContentView() {
    // The loop walks a copy of the list, because removing a page changes the container's own
    // subviews.
    const std::vector<platform::View*> old = _pContentContainer->subviews();
    for (platform::View* page : old) {
        page->removeFromSuperview();
        delete page;
    }
    double x = 0;
    double lastHeight = 0;
    for (int p = 0; p < kPageCount; ++p) {
        Tutorial_Page* page = getTutorialView(kFirstPageTextId + p);
        if (!page) continue;
        const QSizeF size = page->bounds().size();
        page->setFrame(QRectF(x, 0, size.width(), size.height()));
        if (p == 0 && page->pLeftButton()) page->pLeftButton()->setHidden(true);
        _pContentContainer->addSubview(page);
        x += size.width();
        lastHeight = size.height();
    }
    _pContentContainer->setFrame(QRectF(0, 0, x, lastHeight));
    // The content takes the scroll view's own height, so the strip has no vertical distance to
    // scroll.
    _pContentScrollView->setContentSize(QSizeF(x, _pContentScrollView->bounds().height()));
}

// Gives null for a page outside the strip, for a missing container and for a subview that is not a
// Tutorial_Page, so callers need just one test.
Tutorial_Page* Tutorial_GuideViewController::pageAt(int page) const {
    if (!_pContentContainer || page < 0 || page >= int(_pContentContainer->subviews().size())) return nullptr;
    return dynamic_cast<Tutorial_Page*>(_pContentContainer->subviews()[page]);
}

void Tutorial_GuideViewController::onButtonClicked(platform::Control* entry) {
    if (!entry) return;
    const int topic = topicForTag(entry->tag());
    // The pages must exist before the calls below can put pictures on them or scroll to one.
    setContentView();
    _pPageIndicator->setCurPage(0, false);
    _pPageIndicator->setHidden(false);
    // Topic 4 starts at page 6 + 6 + 6 + 8 = 26, so pages 25, 26 and 27 get their pictures before
    // the slide begins.
    showImageWithPageNum(getPageNumWithType(topic, 0));
    setTitleNIndicatorWithType(topic, 0);
    moveToPageWithType(topic, 0, false);
    const QPointF menuCenter = _pMainScrollView->center();
    Animator::shared().animate(kSlideDuration, [&] { _pContentScrollView->setCenter(menuCenter); });
}

bool Tutorial_GuideViewController::stripCoversMenu() const {
    // backToMenu() parks the strip one menu width to the right. With a menu 320 wide and centred
    // at 160, the parked centre is 480 and the covering one 160, so comparing with 320 tells them
    // apart.
    return _pContentScrollView->center().x() < _pMainScrollView->bounds().width();
}

void Tutorial_GuideViewController::onNaviButtonClicked(platform::Control* sender) {
    // Back first returns from the strip to the menu, and leaves the tutorial only when the menu is
    // already showing. Home leaves from either place.
    if (sender && sender == _pBackButton && stripCoversMenu()) {
        backToMenu();
        return;
    }
    if (sender == _pBackButton || sender == _pHomeButton) dismiss();
}

void Tutorial_GuideViewController::backToMenu() {
    const QPointF aside(_pMainScrollView->bounds().width() + _pMainScrollView->center().x(),
                        _pContentScrollView->center().y());
    // Set before the slide starts, so that the completion can tell whether a topic was opened in
    // the meantime.
    _nCurPage = -1;
    // The controller may be dismissed during the slide, and the completion must not touch it then.
    QPointer<Tutorial_GuideViewController> self(this);
    Animator::shared().animate(kSlideDuration, [&] { _pContentScrollView->setCenter(aside); },
                               [self](bool) {
                                   // A topic opened while the strip was leaving keeps its title and dots.
                                   if (!self || self->_nCurPage != -1) return;
                                   if (self->_pTitleLabel) self->_pTitleLabel->setText(QStringLiteral("SPECIAL TUTORIAL"));
                                   self->_pPageIndicator->setHidden(true);
                               });
}

void Tutorial_GuideViewController::dismiss() {
    // Called from our own button's handler, so the release waits for the event to finish.
    if (isViewLoaded()) view()->removeFromSuperview();
    removeFromParentViewController();
    deleteLater();
}

// Adding half a width makes the page change when its neighbour fills half the view. With a width
// of 320, offset 5599 is still page 17 and offset 5600 gives (5600 + 160) / 320 = 18.
void Tutorial_GuideViewController::scrollViewDidScroll(platform::ScrollView* scrollView) {
    if (scrollView != _pContentScrollView) return;
    const double width = scrollView->bounds().width();
    if (width <= 0) return;
    // An overscroll past either end still names a page of the strip.
    const int page = std::clamp(int((scrollView->contentOffset().x() + width / 2) / width), 0, kPageCount - 1);
    // Scroll events come far more often than page changes, and this keeps pictures from being
    // reloaded on each of them.
    if (page == _nCurPage) return;
    int topic = 0;
    int index = 0;
    getTypeNIndexWithPageNum(page, &topic, &index);
    _pPageIndicator->setHidden(false);
    setTitleNIndicatorWithType(topic, index);
    showImageWithPageNum(page);
    _nCurPage = page;
}

// Works on strip page numbers, so it crosses topics: from page 18, the first of topic 3, it goes
// to page 17, which is topic 2, index 5.
void Tutorial_GuideViewController::onLeftButtonClicked() {
    int topic = 0;
    int index = 0;
    getTypeNIndexWithPageNum(_nCurPage - 1, &topic, &index);
    moveToPageWithType(topic, index, true);
}

void Tutorial_GuideViewController::onRightButtonClicked() {
    int topic = 0;
    int index = 0;
    getTypeNIndexWithPageNum(_nCurPage + 1, &topic, &index);
    moveToPageWithType(topic, index, true);
}

void Tutorial_GuideViewController::moveToPageWithType(int topic, int index, bool animated) {
    _pContentScrollView->setContentOffset(getOffsetWithType(topic, index), animated);
    // The target is recorded at once, even when the scroll is animated. A scroll event that still
    // finds another page in view sets it back to that page until the strip gets there.
    _nCurPage = getPageNumWithType(topic, index);
}

void Tutorial_GuideViewController::setTitleNIndicatorWithType(int topic, int index) {
    if (_pTitleLabel && topicAt(topic)) {
        _pTitleLabel->setLocaleFont();
        _pTitleLabel->setText(LocaleManager::stringByLocale(kFirstTitleTextId + topic));
    }
    // The dots come first, since setCurPage() ignores an index that has no dot. Rows are rebuilt
    // only when the count changes, as between topics 2 and 3 (6 to 8 pages).
    _pPageIndicator->setMaxpages(getPageCountWithType(topic));
    _pPageIndicator->setCurPage(index, true);
}

void Tutorial_GuideViewController::showImageWithPageNum(int page) {
    // Pages outside the strip have nothing to show or release.
    Tutorial_Page* current = pageAt(page);
    if (!current) return;
    int topic = 0;
    int index = 0;
    // Looks up the topic afresh for each page, because a neighbour can belong to another topic:
    // around page 18, page 17 takes its picture from topic 2.
    auto load = [&](int number) {
        Tutorial_Page* target = pageAt(number);
        if (!target || !target->pMainImage()) return;
        getTypeNIndexWithPageNum(number, &topic, &index);
        target->pMainImage()->setImage(getImageFromPageType(topic, index));
    };
    load(page);
    // A neighbour that already has its picture is left alone, so moving one page on normally loads
    // just one new neighbour.
    for (int neighbour : {page - 1, page + 1}) {
        Tutorial_Page* near = pageAt(neighbour);
        if (near && near->pMainImage() && near->pMainImage()->image().isNull()) load(neighbour);
    }
    // Everything further away lets its picture go, so at most three stay loaded.
    const int pages = int(_pContentContainer->subviews().size());
    for (int other = 0; other < pages; ++other) {
        if (std::abs(other - page) <= 1) continue;
        Tutorial_Page* far = pageAt(other);
        if (far && far->pMainImage() && !far->pMainImage()->image().isNull())
            far->pMainImage()->setImage(platform::Image());
    }
}

QString Tutorial_GuideViewController::imageNameForPage(int topic, int index) {
    // Both numbers in the name start at 1: topic 3, index 0 gives c4_p1.jpg.
    return QString::asprintf("c%d_p%d.jpg", pictureNumberOfTopic(topic), index + 1);
}

platform::Image Tutorial_GuideViewController::getImageFromPageType(int topic, int index) {
    return platform::BundleImages::named(imageNameForPage(topic, index));
}

QPointF Tutorial_GuideViewController::getOffsetWithType(int topic, int index) const {
    const double width = _pContentScrollView ? _pContentScrollView->bounds().width() : 0;
    // Topic 1, index 2 is page 8, so with a width of 320 the offset is 2560. This relies on pages
    // being as wide as the scroll view.
    return QPointF(getPageNumWithType(topic, index) * width, 0);
}

// Adds the page counts of the topics before this one: topic 2, index 3 gives 6 + 6 + 3 = 15. The
// index is not checked against the topic's own count.
int Tutorial_GuideViewController::getPageNumWithType(int topic, int index) {
    int before = 0;
    for (int t = 0; t < topic && t < kTopicCount; ++t) before += kTopics[t].pages;
    return before + index;
}

// Reverses getPageNumWithType() by walking the running totals. For page 27 the totals 6, 12, 18
// and 26 are passed and 34 exceeds it, giving topic 4, index 1. A page of 62 or more leaves the
// outputs untouched, which is why callers set them to 0 first.
void Tutorial_GuideViewController::getTypeNIndexWithPageNum(int page, int* topic, int* index) {
    int before = 0;
    for (int t = 0; t < kTopicCount; ++t) {
        if (before + kTopics[t].pages > page) {
            if (topic) *topic = t;
            if (index) *index = page - before;
            return;
        }
        before += kTopics[t].pages;
    }
}

int Tutorial_GuideViewController::getPageCountWithType(int topic) {
    const Topic* entry = topicAt(topic);
    return entry ? entry->pages : 0;
}

int Tutorial_GuideViewController::topicForTag(int tag) {
    const Topic* entry = topicAt(tag);
    // An unknown tag opens the first topic instead of failing.
    return entry ? entry->tag : 0;
}

int Tutorial_GuideViewController::pictureNumberOfTopic(int topic) {
    const Topic* entry = topicAt(topic);
    // Picture numbers run from 1 to 9, so 0 stands for no topic.
    return entry ? entry->picture : 0;
}
