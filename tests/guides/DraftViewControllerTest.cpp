#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QUrlQuery>
#include <memory>

#include "engine/MXDraftManager.h"
#include "foundation/QSGoogleAnlayticsClient.h"
#include "guides/DraftViewController.h"
#include "guides/DraftViewDelegate.h"
#include "guides/MXDraftButton.h"
#include "platform/JpegCodec.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/view/BundleImages.h"
#include "platform/view/ScrollView.h"
#include "tests/guides/GuideScreenFixture.h"
#include "ui/QSButton.h"
#include "ui/QSLabel.h"
#include "ui/QSShadeButton.h"

namespace {

class RecordingDraftDelegate : public DraftViewDelegate {
public:
    void draftViewDraftSelected(const QString& dirPath) override { calls << "selected " + dirPath; }
    void draftViewDismissed() override {
        calls << (browserStillShown && *browserStillShown ? "dismissed while shown" : "dismissed");
    }
    QStringList calls;
    std::function<bool()>* browserStillShown = nullptr;
};

class DraftBrowser : public testing_support::GuideScreenFixture {
protected:
    void SetUp() override {
        GuideScreenFixture::SetUp();
        makeStore();
    }
    void TearDown() override {
        delete browser.data();
        store.reset();
        GuideScreenFixture::TearDown();
    }
    void makeStore() {
        store = std::make_unique<MXDraftManager>(*files);
        store->setPreviewMaskBytesSource([] { return 64; });
        store->setDateSource([] { return QDate(2026, 12, 21); });
    }
    // Saves drafts the way the make flow does, each with a preview of its own colour.
    void saveDrafts(int count) {
        QDir().mkpath(dir.file("instance/original"));
        QDir().mkpath(dir.file("instance/thumb"));
        for (const char* id : {"1", "2"}) {
            QImage shot(40, 52, QImage::Format_RGB32);
            shot.fill(Qt::darkCyan);
            writeFile(QString("instance/original/%1_o.dat").arg(id), platform::JpegCodec::encode(shot, 0.9f));
            writeFile(QString("instance/thumb/%1_t.dat").arg(id), platform::JpegCodec::encode(shot, 0.9f));
        }
        unsigned char* masks[MXDraftManager::kMaskSlots] = {};
        store->setOriginalPathes({"1", "2"});
        store->setMaskingDatas(masks, 64);
        for (int i = 0; i < count; ++i) {
            QImage preview(64, 85, QImage::Format_RGB32);
            preview.fill(QColor(20 * i, 255 - 20 * i, 90));
            ASSERT_TRUE(store->savdDraftData(platform::Image(preview)));
        }
    }
    void writeFile(const QString& relative, const QByteArray& bytes) {
        QFile file(dir.file(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Opened as the home screen opens it, then slid in and filled.
    DraftViewController* open() {
        browser = new DraftViewController(store.get());
        browser->setDelegate(&delegate);
        window->view()->addSubview(browser->view());
        EXPECT_TRUE(testing_support::pumpUntil([&] { return browser->hasLoaded(); }));
        advance(0.45);
        advance(0.1);
        advance(0.1);
        return browser;
    }
    void tapOn(platform::View* view) { tap(view->convertPointTo(view->bounds().center(), window->view())); }
    // The first label in the view's tree.
    static QSLabel* labelIn(platform::View* view) {
        if (auto* label = dynamic_cast<QSLabel*>(view)) return label;
        for (platform::View* child : view->subviews())
            if (QSLabel* label = labelIn(child)) return label;
        return nullptr;
    }
    static QString labelOf(platform::View* view) {
        QSLabel* label = labelIn(view);
        return label ? label->text() : QString();
    }
    // Within a few levels per channel (previews go through JPEG).
    static bool near(QRgb pixel, const QColor& colour) {
        return std::abs(qRed(pixel) - colour.red()) <= 3 && std::abs(qGreen(pixel) - colour.green()) <= 3 &&
               std::abs(qBlue(pixel) - colour.blue()) <= 3;
    }
    bool draftExists(const QString& path) { return QDir(dir.file(path)).exists(); }

    std::unique_ptr<MXDraftManager> store;
    QPointer<DraftViewController> browser;
    RecordingDraftDelegate delegate;
};

TEST_F(DraftBrowser, WithoutDraftsOnlyTheEmptyBoxShowsOnThePattern) {
    platform::BundleImages::clearCache();
    open();
    EXPECT_TRUE(browser->cells().empty());
    platform::View* box = browser->emptyBox();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->superview(), browser->bottomView());
    EXPECT_EQ(box->frame(), QRectF(60, 175, 200, 40));
    EXPECT_EQ(box->backgroundColor(), DraftViewController::kDarkGrey);
    EXPECT_EQ(labelOf(box), "NO IMAGES YET");
    ASSERT_TRUE(browser->patternView());
    EXPECT_EQ(browser->patternView()->frame(), QRectF(QPointF(0, 0), browser->bottomView()->bounds().size()));
    EXPECT_TRUE(platform::BundleImages::requestedNames().contains("pattern.png"));
    EXPECT_TRUE(browser->contentView()->subviews().empty());
}

TEST_F(DraftBrowser, TheEmptyBoxIsDrawnDarkGreyOverThePattern) {
    open();
    const QImage shot = window->renderImage(1);
    const double top = browser->bottomView()->frame().top();
    // Inside the box, left of its text; then the bottom area around it, which shows the pattern.
    EXPECT_TRUE(near(shot.pixel(66, int(top + 180)), DraftViewController::kDarkGrey));
    const QRgb outside = shot.pixel(20, int(top + 300));
    EXPECT_FALSE(near(outside, QColor("#f4f1eb")));
    EXPECT_FALSE(near(outside, DraftViewController::kDarkGrey));
}

TEST_F(DraftBrowser, NineDraftsOnAPhoneFillRowsOfFourSixPointsApart) {
    saveDrafts(9);
    platform::LayoutLoader::clearRequestedNames();
    open();
    EXPECT_EQ(platform::LayoutLoader::requestedNames(), QStringList({"DraftViewController"}));
    const auto entries = store->loadDraftDatas();
    ASSERT_EQ(browser->cells().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        platform::View* cell = browser->cells()[i];
        EXPECT_EQ(cell->frame(), QRectF(6 + (i % 4) * 78, 6 + (i / 4) * 78, 74, 74)) << i;
        EXPECT_EQ(cell->tag(), i);
        EXPECT_EQ(labelOf(cell), entries[i]->name());
        EXPECT_EQ(browser->thumbButtons()[i]->dirPath(), entries[i]->path());
        EXPECT_EQ(browser->thumbButtons()[i]->frame(), QRectF(1, 1, 72, 72));
        EXPECT_EQ(browser->checkButtons()[i]->frame(), QRectF(45, 3, 26, 26));
        EXPECT_TRUE(browser->checkButtons()[i]->isHidden());
    }
    EXPECT_EQ(labelOf(browser->cells()[0]), "2026.12.21 / 01");
    // Each thumbnail shows its own preview.
    const QImage shot = window->renderImage(1);
    const QPointF inThumb = browser->thumbButtons()[2]->convertPointTo(QPointF(36, 20), window->view());
    EXPECT_TRUE(near(shot.pixel(inThumb.toPoint()), QColor(40, 215, 90)));
    EXPECT_DOUBLE_EQ(browser->contentView()->frame().height(), 236);
    EXPECT_EQ(browser->scrollView()->contentSize(), QSizeF(320, 236));
    EXPECT_TRUE(!browser->emptyBox() || browser->emptyBox()->isHidden());
}

TEST_F(DraftBrowser, OnATabletFiveDraftsMakeOneRowNinePointsApart) {
    useDevice("pad");
    makeStore();
    saveDrafts(5);
    open();
    ASSERT_EQ(browser->cells().size(), 5u);
    EXPECT_DOUBLE_EQ(browser->thumbSize(), 142);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(browser->cells()[i]->frame(), QRectF(9 + i * 151, 9, 144, 144)) << i;
    EXPECT_EQ(browser->checkButtons()[0]->frame(), QRectF(115, 3, 26, 26));
    QSLabel* name = labelIn(browser->cells()[0]);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->frame(), QRectF(0, 0, 142, 28));
    EXPECT_NEAR(name->font().pointSize(), 19.6, 1e-9);
}

TEST_F(DraftBrowser, SlidesInWithABounceAndOutBeforeTellingTheDelegate) {
    browser = new DraftViewController(store.get());
    browser->setDelegate(&delegate);
    window->view()->addSubview(browser->view());
    platform::View* bar = browser->navBar();
    platform::View* area = browser->bottomView();
    const double barHalf = bar->bounds().height() / 2;
    const double areaHeight = area->bounds().height();
    EXPECT_DOUBLE_EQ(bar->presentationCenter().y(), -barHalf);
    EXPECT_DOUBLE_EQ(area->presentationCenter().y(), 568 + areaHeight / 2);
    advance(0.3);
    EXPECT_DOUBLE_EQ(bar->presentationCenter().y(), barHalf);
    advance(0.1);
    EXPECT_DOUBLE_EQ(area->presentationCenter().y(), 568 - areaHeight / 2);
    advance(0.1);
    EXPECT_NEAR(area->presentationCenter().y(), 568 - areaHeight * 0.46, 1e-6);
    advance(0.1);
    EXPECT_DOUBLE_EQ(area->presentationCenter().y(), 568 - areaHeight / 2);

    std::function<bool()> shown = [&] { return browser && browser->view()->superview() != nullptr; };
    delegate.browserStillShown = &shown;
    tapOn(browser->backButton());
    EXPECT_DOUBLE_EQ(bar->center().y(), -barHalf);
    EXPECT_DOUBLE_EQ(area->center().y(), 568 + areaHeight / 2);
    EXPECT_TRUE(delegate.calls.isEmpty());
    advance(0.31);
    EXPECT_EQ(delegate.calls, QStringList({"dismissed while shown"}));
    settleDeletions();
    EXPECT_TRUE(browser.isNull());
}

TEST_F(DraftBrowser, OutsideEditModeATapOpensTheDraftAndNeverMarksIt) {
    QSGoogleAnlayticsClient& analytics = QSGoogleAnlayticsClient::sharedInstance();
    analytics.setDefaultTracker(analytics.trackerWithTrackingId("UA-DRAFTS-1"));
    saveDrafts(3);
    open();
    tapOn(browser->thumbButtons()[1]);
    EXPECT_EQ(delegate.calls, QStringList({"selected " + browser->thumbButtons()[1]->dirPath()}));
    EXPECT_TRUE(browser->checkButtons()[1]->isHidden());
    EXPECT_TRUE(browser->selection().empty());
    QStringList events;
    for (const QString& hit : analytics.pendingHits()) {
        const QUrlQuery fields(hit);
        if (fields.queryItemValue("t") == "event") events << fields.queryItemValue("ec") + " " + fields.queryItemValue("ea");
    }
    EXPECT_EQ(events, QStringList({"EVENT_CATEGORY_UX load_draft"}));
}

TEST_F(DraftBrowser, InEditModeTapsMarkAndUnmarkAndOnlyAMarkMakesDeleteActive) {
    saveDrafts(3);
    open();
    platform::View* deleteBar = browser->deleteBar();
    const double barHalf = deleteBar->bounds().height() / 2;
    EXPECT_DOUBLE_EQ(deleteBar->center().y(), 568 + barHalf);
    tapOn(browser->editButton());
    EXPECT_TRUE(browser->isEditing());
    advance(0.31);
    EXPECT_DOUBLE_EQ(deleteBar->presentationCenter().y(), 568 - barHalf);
    for (MXDraftButton* thumb : browser->thumbButtons()) EXPECT_FALSE(thumb->bounce());

    MXDraftButton* check = browser->checkButtons()[2];
    tapOn(browser->thumbButtons()[2]);
    EXPECT_FALSE(check->isHidden());
    EXPECT_EQ(browser->deleteButton()->backgroundColor(), DraftViewController::kActiveDeleteColor);
    EXPECT_DOUBLE_EQ(check->presentationTransform().m11(), 0.5);
    advance(0.3);
    EXPECT_NEAR(check->presentationTransform().m11(), 1.1, 1e-9);
    advance(0.1);
    EXPECT_DOUBLE_EQ(check->presentationTransform().m11(), 1.0);
    EXPECT_TRUE(delegate.calls.isEmpty());

    tapOn(browser->thumbButtons()[2]);
    EXPECT_TRUE(check->isHidden());
    EXPECT_TRUE(browser->selection().empty());
    EXPECT_EQ(browser->deleteButton()->backgroundColor(), DraftViewController::kDarkGrey);

    // Leaving edit mode hides every mark and brings the bounce back.
    tapOn(browser->thumbButtons()[0]);
    tapOn(browser->editButton());
    EXPECT_FALSE(browser->isEditing());
    EXPECT_TRUE(browser->checkButtons()[0]->isHidden());
    for (MXDraftButton* thumb : browser->thumbButtons()) EXPECT_TRUE(thumb->bounce());
    advance(0.31);
    EXPECT_DOUBLE_EQ(deleteBar->presentationCenter().y(), 568 + barHalf);
}

TEST_F(DraftBrowser, DeletingTwoOfFiveRemovesTheirFoldersAndClosesTheGaps) {
    saveDrafts(5);
    open();
    QStringList paths, names;
    for (MXDraftButton* thumb : browser->thumbButtons()) paths << thumb->dirPath();
    for (platform::View* cell : browser->cells()) names << labelOf(cell);
    tapOn(browser->editButton());
    advance(0.31);
    tapOn(browser->thumbButtons()[1]);
    tapOn(browser->thumbButtons()[3]);
    tapOn(browser->deleteButton());
    // A second press while they go changes nothing.
    tapOn(browser->deleteButton());
    advance(0.5);
    EXPECT_FALSE(draftExists(paths[1]));
    EXPECT_FALSE(draftExists(paths[3]));
    for (int kept : {0, 2, 4}) EXPECT_TRUE(draftExists(paths[kept])) << kept;
    advance(0.1);
    ASSERT_EQ(browser->cells().size(), 3u);
    EXPECT_EQ(browser->thumbButtons().size(), 3u);
    EXPECT_EQ(browser->checkButtons().size(), 3u);
    const int kept[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
        platform::View* cell = browser->cells()[i];
        EXPECT_EQ(cell->frame(), QRectF(6 + i * 78, 6, 74, 74)) << i;
        EXPECT_EQ(cell->tag(), kept[i]);
        EXPECT_EQ(labelOf(cell), names[kept[i]]);
    }
    EXPECT_TRUE(browser->selection().empty());
    EXPECT_EQ(browser->deleteButton()->backgroundColor(), DraftViewController::kDarkGrey);
    EXPECT_TRUE(browser->isEditing());
    settleDeletions();
    EXPECT_EQ(browser->contentView()->subviews().size(), 3u);
    EXPECT_EQ(store->loadDraftDatas().size(), 3u);
}

TEST_F(DraftBrowser, DeletingEveryDraftLeavesAnEmptyGridAndTheEmptyBox) {
    saveDrafts(2);
    open();
    tapOn(browser->editButton());
    advance(0.31);
    for (MXDraftButton* thumb : std::vector<MXDraftButton*>(browser->thumbButtons())) tapOn(thumb);
    tapOn(browser->deleteButton());
    advance(0.6);
    EXPECT_TRUE(browser->cells().empty());
    EXPECT_DOUBLE_EQ(browser->contentView()->frame().height(), 0);
    ASSERT_TRUE(browser->emptyBox());
    EXPECT_FALSE(browser->emptyBox()->isHidden());
    EXPECT_TRUE(store->loadDraftDatas().empty());
}

// Back right after DELETE closes the browser while the page curls still run: the drafts are
// gone all the same, and the next browser does not bring them back.
TEST_F(DraftBrowser, BackRightAfterDeleteKeepsTheDeletion) {
    saveDrafts(3);
    open();
    const QString deleted = browser->thumbButtons()[1]->dirPath();
    tapOn(browser->editButton());
    advance(0.31);
    tapOn(browser->thumbButtons()[1]);
    tapOn(browser->deleteButton());
    tapOn(browser->backButton());
    advance(0.31);
    ASSERT_EQ(delegate.calls, QStringList({"dismissed"}));
    settleDeletions();
    ASSERT_TRUE(browser.isNull()) << "gone before its curl ended";
    advance(1.0);

    EXPECT_FALSE(draftExists(deleted));
    delegate.calls.clear();
    open();
    ASSERT_EQ(browser->thumbButtons().size(), 2u);
    for (MXDraftButton* thumb : browser->thumbButtons()) EXPECT_NE(thumb->dirPath(), deleted);
}

// A draft whose preview is lost still has its cell (grey), opens and deletes.
TEST_F(DraftBrowser, ADraftWithoutAPreviewHasACellThatOpensAndDeletes) {
    saveDrafts(2);
    QFile::remove(dir.file("draft/20261221/1/preview/preview.jpg"));
    open();
    ASSERT_EQ(browser->cells().size(), 2u);
    const QImage shot = window->renderImage(1);
    const QPointF inThumb = browser->thumbButtons()[0]->convertPointTo(QPointF(36, 20), window->view());
    EXPECT_TRUE(near(shot.pixel(inThumb.toPoint()), QColor(Qt::gray)));
    tapOn(browser->thumbButtons()[0]);
    EXPECT_EQ(delegate.calls, QStringList({"selected draft/20261221/1"}));

    tapOn(browser->editButton());
    advance(0.31);
    tapOn(browser->thumbButtons()[0]);
    tapOn(browser->deleteButton());
    advance(0.6);
    EXPECT_FALSE(draftExists("draft/20261221/1"));
    EXPECT_EQ(browser->cells().size(), 1u);
}

TEST_F(DraftBrowser, DeleteWithNothingMarkedDoesNothing) {
    saveDrafts(2);
    open();
    tapOn(browser->editButton());
    advance(0.31);
    tapOn(browser->deleteButton());
    advance(0.6);
    EXPECT_EQ(browser->cells().size(), 2u);
    EXPECT_EQ(store->loadDraftDatas().size(), 2u);
}

TEST_F(DraftBrowser, ClosingBeforeTheListArrivesDropsIt) {
    saveDrafts(2);
    browser = new DraftViewController(store.get());
    window->view()->addSubview(browser->view());
    delete browser.data();
    testing_support::drainMainQueue(20);
    EXPECT_TRUE(browser.isNull());
}

// As drawn: every thumbnail a square of its size, the grid centred with equal gaps at both
// edges, the first row below the bar, and the bar's title in the middle of the screen.
TEST_F(DraftBrowser, TheGridIsDrawnAsSquaresCentredBelowTheBarWithTheTitleInTheMiddle) {
    for (const char* device : {"phone5", "pad"}) {
        SCOPED_TRACE(device);
        useDevice(device);
        makeStore();
        saveDrafts(6);
        open();
        const QImage shot = window->renderImage(1);
        if (qEnvironmentVariableIsSet("MX_LOOKS_DIR"))
            shot.save(QString("%1/drafts-%2.png").arg(qEnvironmentVariable("MX_LOOKS_DIR"), device));
        const double barBottom = browser->bottomView()->frame().top();
        for (platform::View* thumb : browser->thumbButtons()) {
            const QRectF onScreen = thumb->convertRectTo(thumb->bounds(), window->view());
            EXPECT_DOUBLE_EQ(onScreen.width(), onScreen.height());
            EXPECT_GE(onScreen.top(), barBottom);
        }
        // The previews' colours fill the cells from edge to edge.
        const QRectF first = browser->thumbButtons().front()->convertRectTo(browser->thumbButtons().front()->bounds(), window->view());
        const QRgb inside = shot.pixel(first.center().toPoint());
        for (QPointF corner : {first.topLeft() + QPointF(2, 2), first.topRight() + QPointF(-3, 2)})
            EXPECT_EQ(shot.pixel(corner.toPoint()), inside);
        double left = width(), right = 0;
        for (platform::View* cell : browser->cells()) {
            left = std::min(left, cell->convertRectTo(cell->bounds(), window->view()).left());
            right = std::max(right, cell->convertRectTo(cell->bounds(), window->view()).right());
        }
        EXPECT_NEAR(left, width() - right, 2.5);  // the gap is a whole number of points
        EXPECT_GT(left, 4);
        // Names are not cut.
        for (platform::View* thumb : browser->thumbButtons()) {
            QSLabel* name = labelIn(thumb);
            ASSERT_NE(name, nullptr);
            EXPECT_LE(name->font().metrics().horizontalAdvance(name->text()), name->bounds().width());
        }
        // The title's ink is centred on the screen.
        int inkLeft = int(width()), inkRight = 0;
        const int titleRow = int(barBottom / 2);
        for (int x = 0; x < int(width()); ++x) {
            const QRgb p = shot.pixel(x, titleRow);
            if (browser->titleLabel() && browser->titleLabel()->frame().contains(x, titleRow) &&
                qGray(p) != qGray(shot.pixel(int(browser->titleLabel()->frame().left()) + 1, titleRow)))
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        }
        ASSERT_LT(inkLeft, inkRight);
        EXPECT_NEAR((inkLeft + inkRight) / 2.0, width() / 2, 3.0);
        delete browser.data();
    }
}

}  // namespace
