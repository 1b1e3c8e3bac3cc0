/*
 * Drives the mask view in a real window and checks what strokes do to the mask table, the engine's
 * copy, the delegates and the rendered screen. Events are given in window points and mask checks
 * in buffer pixels, one sixth of that. Images load asynchronously, so the event queue is pumped
 * until loading ends before a stroke is sent.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "editor/QSMaskView.h"
#include "editor/QSMaskViewDelegate.h"
#include "editor/QSMaskViewTouchDelegate.h"
#include "foundation/QSFileManager.h"
#include "platform/DeviceProfile.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/Window.h"
#include "tests/editor/MaskCanvasFixture.h"
#include "tests/support/MainQueuePump.h"

using namespace mask_test;

namespace {

// Both protocols write to one list, which lets a test check the order of calls across the two
// delegates.
class RecordingDelegates : public QSMaskViewDelegate, public QSMaskViewTouchDelegate {
public:
    std::vector<std::string> calls;
    void maskViewEdit(bool editing) override { calls.push_back(editing ? "edit YES" : "edit NO"); }
    void maskTouchBegan(const platform::Touches&, QSMaskView*) override { calls.push_back("began"); }
    void maskTouchEnded() override { calls.push_back("ended"); }
};

// A 320 x 480 canvas on the phone's screen over a 64 x 80 preview, with three grey 128 x 160
// shots: the photo is laid out at 384 x 480 points, six points per buffer pixel. Driven by real
// mouse and touch events sent to the window's widget.
class MaskViewScreen : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<platform::Window>(*platform::DeviceProfile::named("phone5"));
        window->makeKey();
        view = new QSMaskView(QRectF(0, 0, 320, 480), engine, table);
        window->view()->addSubview(view);
        view->setMaskDelegate(&delegates);
        view->setTouchDelegate(&delegates);
        view->canvas().setLineDepth(6 * QSMaskCanvas::kBrushReference / 64);  // 6 buffer pixels
        QStringList shots;
        for (int i = 1; i <= 3; ++i) shots << writeShot(i);
        view->loadImages(shots);
        // A fatal failure here keeps the test body from running against a view that is still
        // loading.
        ASSERT_TRUE(testing_support::pumpUntil([&] { return !view->isLoading(); }));
    }
    void TearDown() override {
        // The delegates are unhooked before the window goes, so teardown cannot report to them.
        // The window is released here while the engine and table passed to the view still exist.
        view->setMaskDelegate(nullptr);
        view->setTouchDelegate(nullptr);
        window.reset();
    }

    // Returns a value, so a failed save is reported with EXPECT; the ASSERT macros need a void
    // function. The even grey makes a tint show up as a difference between channels.
    static QString writeShot(int id) {
        QImage shot(128, 160, QImage::Format_RGB32);
        shot.fill(qRgb(128, 128, 128));
        QByteArray jpeg;
        QBuffer device(&jpeg);
        device.open(QIODevice::WriteOnly);
        shot.save(&device, "JPG", 95);
        const QString path = QString("instance/original/%1_o.dat").arg(id);
        QSFileManager::sharedManager().makeDir("instance/original");
        EXPECT_TRUE(QSFileManager::sharedManager().saveData(jpeg, path));
        return path;
    }

    // Reads slot 1, where strokes land when a test has not called setImage. The row stride is the
    // preview's width of 64.
    uint8_t maskAt(int x, int y) const { return table.buffer(1)[y * 64 + x]; }
    platform::TouchSimulator hand() { return platform::TouchSimulator(*window); }

    RecordingEngine engine{64, 80};
    QSMaskBufferTable table;
    RecordingDelegates delegates;
    std::unique_ptr<platform::Window> window;
    QSMaskView* view = nullptr;
};

TEST_F(MaskViewScreen, OneFingerPaintsTheEditedShotAndShowsItsColour) {
    EXPECT_DOUBLE_EQ(view->canvas().scaleX(), 64.0 / 384);
    EXPECT_EQ(view->totalView()->frame(), QRectF(0, 0, 384, 480));
    // In buffer pixels this runs from (10, 20) to (30, 20) and is 6 thick, so (20, 20) lies on its
    // centre line and (20, 40) well outside.
    hand().drag({{60, 120}, {180, 120}});
    EXPECT_EQ(maskAt(20, 20), 254);
    EXPECT_EQ(maskAt(20, 40), 0);
    ASSERT_EQ(view->canvas().maskPoints(1).size(), 1u);
    // The engine's copy is compared once the canvas is idle, byte for byte over the whole 64 x 80
    // buffer.
    view->canvas().waitUntilIdle();
    EXPECT_EQ(engine.engineCopy(1), Bytes(table.buffer(1), table.buffer(1) + 64 * 80));

    const QImage screen = window->renderImage(1);
    // The second sample lies below the stroke. Comparing channels instead of exact colours leaves
    // room for JPEG loss.
    const QColor painted = screen.pixelColor(120, 120), bare = screen.pixelColor(120, 300);
    EXPECT_GT(painted.red(), painted.green() + 40) << "the slot's red overlay";
    EXPECT_NEAR(bare.red(), bare.green(), 6) << "grey photo";
}

TEST_F(MaskViewScreen, DelegatesHearOneStartAndOneEndPerStroke) {
    hand().drag({{60, 120}, {120, 120}});
    // A drag with several moves still gives one call of each kind, and the editing flag drops
    // before the touch delegate hears the end.
    EXPECT_EQ(delegates.calls, (std::vector<std::string>{"edit YES", "began", "edit NO", "ended"}));
}

// The stroke ends as the second finger lands, before any two-finger gesture starts: the first
// finger's further moves paint nothing. Two fingers landing together (a right-button drag) never
// start one.
TEST_F(MaskViewScreen, ASecondFingerEndsTheStrokeAndTwoFingersNeverPaint) {
    // One simulator is kept for the whole sequence because hand() makes a new one at each call.
    platform::TouchSimulator fingers = hand();
    fingers.press({60, 120});
    fingers.moveTo({90, 120});
    fingers.moveTo({120, 120});
    fingers.touchBegin({{200, 300}});
    // Checked before either finger moves again, so it is the landing itself that ended the stroke.
    EXPECT_EQ(std::count(delegates.calls.begin(), delegates.calls.end(), "edit NO"), 1);
    EXPECT_EQ(std::count(delegates.calls.begin(), delegates.calls.end(), "ended"), 1);
    fingers.moveTo({125, 180});
    fingers.moveTo({150, 300});
    fingers.release({150, 300});
    fingers.touchEnd({{200, 300}});
    // The first finger's later positions (150, 300) and (125, 180) fall on buffer pixels (25, 50)
    // and about (21, 30).
    EXPECT_EQ(maskAt(25, 50), 0) << "nothing painted after the second finger came down";
    EXPECT_EQ(maskAt(21, 30), 0);
    EXPECT_EQ(view->canvas().maskPoints(1).size(), 1u);

    // Without clearing, the first stroke's calls would hide whether the two-finger drag made any.
    delegates.calls.clear();
    fingers.drag({{60, 300}, {200, 300}}, 100, Qt::RightButton);
    EXPECT_TRUE(delegates.calls.empty());
    EXPECT_EQ(maskAt(20, 50), 0);
    EXPECT_EQ(view->canvas().maskPoints(1).size(), 1u);
}

TEST_F(MaskViewScreen, TheBaseShotTakesNoPaintAndClearEmptiesTheTable) {
    view->setImage(0);
    // Switching shots loads again, so the drag has to wait; otherwise it might be ignored for the
    // wrong reason.
    ASSERT_TRUE(testing_support::pumpUntil([&] { return !view->isLoading(); }));
    hand().drag({{60, 120}, {120, 120}});
    EXPECT_TRUE(delegates.calls.empty());
    EXPECT_EQ(table.buffer(0), nullptr);
    view->setImage(7);  // outside the loaded shots: ignored
    EXPECT_EQ(view->canvas().currentIdx(), 0);

    view->clear();
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(view->maskDatas()[slot], nullptr);
    EXPECT_TRUE(view->imageList().isEmpty());
    EXPECT_TRUE(view->maskView()->image().isNull());
}

}  // namespace
