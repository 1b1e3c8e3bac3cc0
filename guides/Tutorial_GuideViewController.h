/*
 * Declares a controller that is at once the delegate of its scroll view and of the pages inside
 * it, so both swipes and arrow taps end up here. Two ways of naming a page meet in its methods: a
 * number along the whole strip, and a topic with an index in it. The static lookups translate
 * between them and need no loaded view, while the instance methods rely on bindOutlets() and
 * viewDidLoad() having run.
 */
#pragma once

#include <QPointF>
#include <QString>

#include "guides/Tutorial_Page_delegate.h"
#include "platform/Image.h"
#include "platform/controller/ViewController.h"
#include "platform/view/ScrollView.h"

namespace platform {
class Control;
class View;
}  // namespace platform
class PageIndicatorView;
class QSButton;
class QSLabel;
class Tutorial_Page;

// The picture-idea tutorial: a menu of nine topics and, over it, one sideways strip of all
// the topics' illustrated pages with a title and page dots following the page in view. Only
// the page in view and its neighbours hold their pictures.
class Tutorial_GuideViewController : public platform::ViewController,
                                     public platform::ScrollViewDelegate,
                                     public Tutorial_Page_delegate {
    Q_OBJECT

public:
    static constexpr int kTopicCount = 9;
    // The sum of the topic table's page counts, 6 + 6 + 6 + 8 + 8 + 8 + 8 + 6 + 6, and it must
    // change together with them.
    static constexpr int kPageCount = 62;
    static constexpr int kFirstPageTextId = 3382;
    // Page texts are consecutive, and 3443 - 3382 + 1 gives the 62 pages.
    static constexpr int kLastPageTextId = 3443;
    // The nine titles take ids 3373 to 3381 in topic order, ending right before the first page
    // text.
    static constexpr int kFirstTitleTextId = 3373;
    static constexpr double kSlideDuration = 0.3;
    // Points added to the view heights on the tall phone screen, and to the dots' position.
    static constexpr double kTallScreenExtra = 88;

    Tutorial_GuideViewController();
    ~Tutorial_GuideViewController() override;

    void bindOutlets(platform::Outlets& outlets) override;
    void viewDidLoad() override;

    void setMainMenu();
    Tutorial_Page* getTutorialView(int textId);
    void setContentView();
    void onButtonClicked(platform::Control* entry);
    void onNaviButtonClicked(platform::Control* sender);
    void dismiss();
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void onLeftButtonClicked() override;
    void onRightButtonClicked() override;
    void moveToPageWithType(int topic, int index, bool animated);
    void setTitleNIndicatorWithType(int topic, int index);
    void showImageWithPageNum(int page);

    // Lookups over the topic table; a topic outside 0 to 8 gives 0.
    static platform::Image getImageFromPageType(int topic, int index);
    static QString imageNameForPage(int topic, int index);
    QPointF getOffsetWithType(int topic, int index) const;
    static int getPageNumWithType(int topic, int index);
    // Either output may be null when the caller does not need it.
    static void getTypeNIndexWithPageNum(int page, int* topic, int* index);
    static int getPageCountWithType(int topic);
    static int topicForTag(int tag);
    static int pictureNumberOfTopic(int topic);
    static QString thumbnailNameForTopic(int topic);

    int curPage() const { return _nCurPage; }
    platform::ScrollView* mainScrollView() const { return _pMainScrollView; }
    platform::View* mainContainer() const { return _pMainContainer; }
    platform::ScrollView* contentScrollView() const { return _pContentScrollView; }
    platform::View* contentContainer() const { return _pContentContainer; }
    QSLabel* titleLabel() const { return _pTitleLabel; }
    QSButton* backButton() const { return _pBackButton; }
    QSButton* homeButton() const { return _pHomeButton; }
    PageIndicatorView* pageIndicator() const { return _pPageIndicator; }
    Tutorial_Page* pageAt(int page) const;

private:
    void applyTallScreenLayout();
    static void growHeight(platform::View* view, double extra);
    bool stripCoversMenu() const;
    void backToMenu();

    // Filled by bindOutlets() and null until then.
    platform::ScrollView* _pMainScrollView = nullptr;
    platform::View* _pMainContainer = nullptr;
    platform::ScrollView* _pContentScrollView = nullptr;
    platform::View* _pContentContainer = nullptr;
    QSLabel* _pTitleLabel = nullptr;
    QSButton* _pBackButton = nullptr;
    QSButton* _pHomeButton = nullptr;
    PageIndicatorView* _pPageIndicator = nullptr;
    // Counts from 0 along the whole strip, not within a topic; -1 means that no page is open.
    int _nCurPage = -1;
};
