/*
 * Runs the result screen through taps, tools, zooming and navigation, with recording tools in
 * place of the filter, adjust and crop panels. The tools are made through the factory and write to
 * a shared log, so the order in which the screen calls them can be checked after they are gone.
 * Most tests open a picture, tap, let the clock settle and then compare the screen with the edit
 * history.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "capture/RetakePopupViewController.h"
#include "editor/CropableView.h"
#include "editor/QSSubToolbar.h"
#include "editor/QSSubToolbarFactory.h"
#include "engine/MXCore.h"
#include "engine/MXEditHistroy.h"
#include "engine/MXEditHistroyElement.h"
#include "platform/Trace.h"
#include "platform/view/ScrollView.h"
#include "tests/editor/ResultScreenFixture.h"
#include "tests/ui/support/TestImages.h"
#include "ui/QSButton.h"
#include "ui/QSShadeButton.h"

using testing_support::solidImage;

namespace {

// Kept outside the tools because the factory creates them and the screen releases them. SetUp
// empties both values, since they outlive a single test.
QStringList toolLog;
int toolsMade = 0;

// A tool 100 points high that says what the screen asked of it.
class RecordingTool : public QSSubToolbar {
public:
    RecordingTool(const QString& name, MXEditHistroy* history, CropableView* editImage)
        : QSSubToolbar(QString(), history, editImage), name_(name) {
        ++toolsMade;
    }
    // The fixed height of 100 is what the layout tests subtract from the free space.
    void loadView() override { setView(new platform::View(QRectF(0, 0, 320, 100))); }
    void doProcess() override { toolLog << name_ + " doProcess"; }
    void subToolbarEditdone() override { toolLog << name_ + " editdone"; }
    void subToolbarWillDismiss() override { toolLog << name_ + " willDismiss"; }
    void subToolbarDidDismissed() override { toolLog << name_ + " didDismiss"; }

private:
    QString name_;
};

class ResultScreen : public testing_support::ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        toolLog.clear();
        toolsMade = 0;
        for (const char* name : {"FilterViewController", "AdjustViewController", "CropViewController"}) {
            const QString tool = QString::fromLatin1(name);
            // The name is captured by value because the factory calls this long after the loop
            // variable is gone.
            QSSubToolbarFactory::registerTool(tool, [tool](const QString&, MXEditHistroy* h, CropableView* v) {
                return std::make_unique<RecordingTool>(tool, h, v);
            });
        }
    }
    void TearDown() override {
        // Registrations are shared by the whole process, so they are removed before another suite
        // can pick up a recording tool.
        for (const char* name : {"FilterViewController", "AdjustViewController", "CropViewController"})
            QSSubToolbarFactory::unregisterTool(QString::fromLatin1(name));
        ResultScreenFixture::TearDown();
    }
    QRectF pictureFrame() const { return screen->pResultImage()->frame(); }
};

TEST_F(ResultScreen, OpensFillingTheScrollViewAndZoomsBetweenTheFitAndThreeTimes) {
    open(solidImage(640, 852));
    // phone5: 568 high, a 44-point top bar and a 60-point bottom bar leave 320 x 464.
    platform::ScrollView* scroll = screen->pMainScroll();
    ASSERT_DOUBLE_EQ(scroll->frame().height(), 464);
    // Filling takes the larger ratio: 464 / 852 is about 0.545 against 320 / 640 = 0.5. The
    // picture is then about 348.5 wide and overflows sideways, which puts the smallest zoom at
    // about 0.918.
    const double f = 464.0 / 852;
    EXPECT_NEAR(pictureFrame().width(), 640 * f, 1e-9);
    EXPECT_NEAR(pictureFrame().height(), 464, 1e-9);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_NEAR(scroll->minimumZoomScale(), 320 / (640 * f), 1e-9);
    EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), 3);
    EXPECT_EQ(scroll->contentSize(), pictureFrame().size());
    EXPECT_EQ(guideSteps, std::vector<int>{11});
    EXPECT_EQ(history().cropableView(), screen->pResultImage());

    // Requests outside the range are clamped: 10 becomes 3, and 0.1 below becomes the fit.
    scroll->setZoomScale(10);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    EXPECT_DOUBLE_EQ(pictureFrame().left(), 0);
    scroll->setZoomScale(0.1);
    // At the fit the picture is as wide as the scroll view and centred in its height.
    EXPECT_NEAR(pictureFrame().width(), 320, 1e-9);
    EXPECT_NEAR(pictureFrame().left(), 0, 1e-9);
    // At the fit the picture is 426 high, so 19 points stay free above and below.
    EXPECT_NEAR(pictureFrame().top(), (464 - 852 * 320.0 / 640) / 2, 1e-9);
}

TEST_F(ResultScreen, WithAToolOpenThePictureFitsNinetyPercentOfTheSpaceAboveIt) {
    const struct {
        int width, height;
    } pictures[] = {{852, 640}, {640, 852}, {500, 500}};
    for (const auto& p : pictures) {
        // Each pass builds a new stack, so no open tool or zoom carries over from the previous
        // picture.
        open(solidImage(p.width, p.height));
        tapTool(ResultViewController::TagAdjust);
        ASSERT_TRUE(screen->pCurSubToolbar());
        // Leaves 364 points. A landscape picture is bound by width, 288 by about 216.3; a portrait
        // one by height, about 246.1 by 327.6. A square counts as portrait and gets 327.6 a side.
        const double free = 568 - 44 - 60 - 100;
        const bool landscape = p.width > p.height;
        const double width = landscape ? 0.9 * 320 : 0.9 * free * p.width / p.height;
        const double height = landscape ? 0.9 * 320 * p.height / p.width : 0.9 * free;
        const QRectF frame = pictureFrame();
        EXPECT_NEAR(frame.width(), width, 1e-6) << p.width;
        EXPECT_NEAR(frame.height(), height, 1e-6) << p.width;
        EXPECT_NEAR(frame.center().x(), 160, 1e-6);
        EXPECT_NEAR(frame.center().y(), free / 2, 1e-6);
        // With a tool open the picture can be neither enlarged nor scrolled.
        EXPECT_DOUBLE_EQ(screen->pMainScroll()->maximumZoomScale(), 1);
        EXPECT_FALSE(screen->pMainScroll()->isScrollEnabled());
    }
}

TEST_F(ResultScreen, AToolSlidesUpOntoTheBarAndTheBarButtonsTurnIntoCancelAndDone) {
    open(solidImage(640, 852));
    tapTool(ResultViewController::TagFilter);
    QSSubToolbar* tool = screen->pCurSubToolbar();
    ASSERT_TRUE(tool);
    const QRectF bar = screen->pViewBottom()->frame();
    // This is the closed position: with the bar's top at 508 the centre is 558, so the tool starts
    // wholly below that edge. The next check finds it moved up by its own height.
    EXPECT_EQ(tool->ptOriginCenter(), QPointF(160, bar.top() + 50));
    EXPECT_DOUBLE_EQ(tool->view()->frame().bottom(), bar.top());
    // The two top buttons keep their place and change role by tag, which is why later tests tap
    // pBtnBack for cancel and pBtnMenu for done.
    EXPECT_EQ(screen->pBtnBack()->tag(), ResultViewController::TagCancel);
    EXPECT_EQ(screen->pBtnMenu()->tag(), ResultViewController::TagDone);
    EXPECT_EQ(screen->pBtnMenu()->backgroundColor(), QColor::fromRgbF(0.96f, 0.33f, 0.113f));
    EXPECT_TRUE(screen->pBtnFilter()->isSelected());

    tapOn(screen->pBtnBack());
    settle();
    EXPECT_FALSE(screen->pCurSubToolbar());
    // Cancelling logs neither doProcess nor editdone, so nothing of the tool is applied.
    EXPECT_EQ(toolLog, QStringList({"FilterViewController willDismiss", "FilterViewController didDismiss"}));
    EXPECT_EQ(screen->pBtnBack()->tag(), ResultViewController::TagBack);
    EXPECT_EQ(screen->pBtnMenu()->tag(), ResultViewController::TagMenu);
    EXPECT_EQ(screen->pBtnMenu()->backgroundColor(), QColor::fromRgbF(0.976f, 0.675f, 0.016f));
    EXPECT_FALSE(screen->pBtnFilter()->isSelected());
    EXPECT_TRUE(screen->pMainScroll()->isScrollEnabled());
    EXPECT_DOUBLE_EQ(screen->pMainScroll()->zoomScale(), 1);
}

TEST_F(ResultScreen, TheSameToolTwiceOpensOneAndSwitchingAppliesTheOpenToolFirst) {
    open(solidImage(640, 852));
    tapTool(ResultViewController::TagFilter);
    // A second tap on the open tool's button neither builds another tool nor closes the first; the
    // log below shows no dismissal from it.
    tapTool(ResultViewController::TagFilter);
    EXPECT_EQ(toolsMade, 1);
    tapTool(ResultViewController::TagAdjust);
    EXPECT_EQ(toolsMade, 2);
    tapTool(ResultViewController::TagCrop);
    // Each open tool is processed before it is dismissed, and its dismissal finishes before the
    // next tool's entries. The crop tool has logged nothing because it is still open.
    EXPECT_EQ(toolLog, QStringList({"FilterViewController doProcess", "FilterViewController willDismiss",
                                    "FilterViewController didDismiss", "AdjustViewController doProcess",
                                    "AdjustViewController willDismiss", "AdjustViewController didDismiss"}));
    EXPECT_FALSE(screen->pBtnFilter()->isSelected());
    EXPECT_FALSE(screen->pBtnAdjust()->isSelected());
    EXPECT_TRUE(screen->pBtnCrops()->isSelected());
    // One child means the replaced tools were really detached, not just hidden.
    EXPECT_EQ(screen->childViewControllers().size(), 1u);
}

TEST_F(ResultScreen, DoneCommitsTheCropAndTheStepsAndCancelPutsThemBack) {
    open(solidImage(640, 852));
    tapTool(ResultViewController::TagAdjust);
    // A crop and a turn stay provisional until Done, which moves the crop into the history and
    // folds the pending step into the result transform.
    screen->pResultImage()->setCropRect(QRectF(10, 20, 100, 200));
    history().pushEditElement(MXEditHistroyElement(MXEditHistroyElement::rightTurn()));
    tapOn(screen->pBtnMenu());
    settle();
    EXPECT_TRUE(toolLog.contains("AdjustViewController editdone"));
    EXPECT_EQ(history().originalCropRect(), QRectF(10, 20, 100, 200));
    EXPECT_EQ(history().pendingSteps(), 0u);
    EXPECT_EQ(history().resultTransform(), MXEditHistroyElement::rightTurn());

    tapTool(ResultViewController::TagCrop);
    // Three kinds of change are left uncommitted here: crop, mirror step and filter. Cancel has to
    // undo each one without touching what the first Done stored.
    screen->pResultImage()->setCropRect(QRectF(0, 0, 50, 50));
    history().pushEditElement(MXEditHistroyElement(MXEditHistroyElement::mirrorLeftRight()));
    history().setFilterType(23);
    tapOn(screen->pBtnBack());
    settle();
    EXPECT_EQ(screen->pResultImage()->_oCropRect(), QRectF(10, 20, 100, 200));
    EXPECT_EQ(history().pendingSteps(), 0u);
    EXPECT_EQ(history().filterType(), 0);
    // The picture is the preview turned by the committed step only, cropped by the committed crop.
    EXPECT_EQ(screen->pResultImage()->image().size(), QSizeF(852, 640));
    // The size comes from the committed 100 x 200 rectangle; the abandoned one would have given 50
    // x 50.
    EXPECT_EQ(screen->pResultImage()->_pCropedimage().size(), QSizeF(100, 200));
    EXPECT_TRUE(toolLog.filter("CropViewController editdone").isEmpty());
}

TEST_F(ResultScreen, CancellingALaterToolKeepsAnAcceptedFilter) {
    // The colour is strongly red, so equal red and green at the end can only come from the grey
    // filter.
    open(solidImage(64, 64, QColor(200, 40, 40)));
    tapTool(ResultViewController::TagFilter);
    history().setFilterType(1);  // Gray, as the strip records a tap
    tapOn(screen->pBtnMenu());
    settle();
    tapTool(ResultViewController::TagAdjust);
    tapOn(screen->pBtnBack());
    settle();
    // Cancel goes back to the last accepted filter, not to no filter. The pixel check below shows
    // that the picture was rendered with it again, beyond the stored number.
    EXPECT_EQ(history().filterType(), 1);
    const QRgb shown = screen->pResultImage()->image().pixels().pixel(10, 10);
    EXPECT_EQ(qRed(shown), qGreen(shown));
}

TEST_F(ResultScreen, BackAsksFirstAndConfirmingReturnsToTheMaskEditor) {
    open(solidImage(640, 852));
    tapOn(screen->pBtnBack());
    settle();
    auto* popup = dynamic_cast<RetakePopupViewController*>(screen->childViewControllers().back());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->eType(), RetakePopupTypeNotice);
    // Declining removes the popup and leaves the stack alone. The popup must be looked up again
    // after the next tap because this one is gone.
    tapOn(popup->pCancelBtn());
    settle();
    EXPECT_TRUE(screen->childViewControllers().empty());
    EXPECT_EQ(navigation->topViewController(), screen);

    tapOn(screen->pBtnBack());
    settle();
    popup = dynamic_cast<RetakePopupViewController*>(screen->childViewControllers().back());
    ASSERT_TRUE(popup);
    // QPointer turns null when its object is destroyed, which proves that the popped screen was
    // released and not merely taken off the stack.
    QPointer<ResultViewController> alive(screen);
    tapOn(popup->pCheckBtn());
    settle();
    EXPECT_EQ(navigation->topViewController(), editor);
    EXPECT_TRUE(alive.isNull());
    // The fixture's plain pointer now refers to a deleted screen, so it is cleared.
    screen = nullptr;
}

TEST_F(ResultScreen, TheMenuIsHandedTheButtonWidthAndHomeUnwindsTheStack) {
    open(solidImage(640, 852));
    tapOn(screen->pBtnMenu());
    // Checked without settling: the menu is asked for during the tap itself.
    EXPECT_EQ(menuHook.calls, QStringList{"show 44"});
    EXPECT_EQ(screen->getImageForDraftPrevew().pixels(), screen->pResultImage()->image().pixels());
    screen->menuViewClickedMoveToHome();
    settle();
    // Home hears of the dismissal before the menu is popped. The booleans print as digits, so this
    // is going home with no animation on the pop.
    EXPECT_EQ(menuHook.calls, QStringList({"show 44", "dismissed 1", "pop 0"}));
    EXPECT_EQ(navigation->topViewController(), home);
    screen = nullptr;
}

TEST_F(ResultScreen, UnknownTagsAndToolsAreTracedAndChangeNothing) {
    open(solidImage(640, 852));
    QStringList lines;
    platform::Trace::setSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    // Three separate failures follow: an unknown button state, an unknown tag on the menu button
    // and a factory that returns no tool. Each should trace at least one line.
    screen->changeButtonState(7);
    screen->pBtnMenu()->setTag(9);
    tapOn(screen->pBtnMenu());
    QSSubToolbarFactory::unregisterTool("CropViewController");
    QSSubToolbarFactory::registerTool("CropViewController", [](const QString&, MXEditHistroy*, CropableView*) {
        return std::unique_ptr<QSSubToolbar>();
    });
    // The valid tag is put back, so the next tap tests the empty factory result alone.
    screen->pBtnMenu()->setTag(ResultViewController::TagMenu);
    tapTool(ResultViewController::TagCrop);
    // The sink refers to the local list and must be removed before that list goes out of scope.
    platform::Trace::setSink({});
    EXPECT_GE(lines.filter("Failed Line:").size(), 3);
    EXPECT_FALSE(screen->pCurSubToolbar());
    EXPECT_FALSE(screen->pBtnCrops()->isSelected());
    EXPECT_EQ(screen->pBtnBack()->tag(), ResultViewController::TagBack);
    EXPECT_TRUE(menuHook.calls.isEmpty());
}

TEST_F(ResultScreen, LeavingResetsTheEditStateAndEmptiesTheFilterThumbnails) {
    open(solidImage(640, 852));
    // The thumbnails and the history are shared instances that outlive the screen, so leaving has
    // to clear them or the next picture would start with old state.
    MXCore::sharedInstance().filterThumbnails().push_back(solidImage(128, 128));
    history().setFilterType(5);
    tapOn(screen->pBtnBack());
    settle();
    tapOn(dynamic_cast<RetakePopupViewController*>(screen->childViewControllers().back())->pCheckBtn());
    settle();
    screen = nullptr;
    EXPECT_TRUE(MXCore::sharedInstance().filterThumbnails().empty());
    EXPECT_EQ(history().filterType(), 0);
    // The history pointed at the screen's picture view, which is destroyed with the screen.
    EXPECT_EQ(history().cropableView(), nullptr);
}

TEST_F(ResultScreen, TheTabletLayoutFillsItsLargerScreen) {
    // The switch comes before open because it rebuilds the window.
    useProfile("pad");
    open(solidImage(640, 852));
    const QRectF scroll = screen->pMainScroll()->frame();
    EXPECT_DOUBLE_EQ(scroll.width(), 768);
    EXPECT_DOUBLE_EQ(screen->pViewBottom()->frame().bottom(), 1024);
    EXPECT_DOUBLE_EQ(scroll.bottom(), screen->pViewBottom()->frame().top());
    // Here the width decides the fill, 768 / 640 = 1.2, where on the phone it was the height.
    EXPECT_NEAR(pictureFrame().width(), 768, 1e-9);
}

}  // namespace
