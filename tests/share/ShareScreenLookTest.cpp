/*
 * Renders the share screen and judges it by its pixels and frames, once on the phone and once on
 * the tablet. The fixture signs both social services in before the screen is built, so that a tap
 * on a toggle can check it straight away. The tests take a sample of the background colour near a
 * control and then ask how large a share of the control's pixels differs clearly from it, which
 * leaves room for small changes in the artwork.
 */
#include <gtest/gtest.h>

#include "engine/MXEditHistroy.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/view/ImageView.h"
#include "platform/view/Window.h"
#include "share/FaceBookEngineProtocol.h"
#include "share/ShareViewController.h"
#include "share/TwitterEngine.h"
#include "tests/platform/support/ScreenFixture.h"
#include "tests/share/ShareTestSupport.h"
#include "tests/support/MainQueuePump.h"
#include "ui/QSButton.h"
#include "ui/QSTextView.h"

using namespace testing_support;

namespace {

// Does nothing except report a signed-in user, so tapping the Facebook toggle checks it instead of
// starting a login.
class SignedInFaceBook : public FaceBookEngineProtocol {
public:
    void postToWall() override {}
    void postPictureToWall(const platform::Image&, const QString&) override {}
    void startLogin() override {}
    bool isLogedin() override { return true; }
    void startLogout() override {}
    bool openURL(const QUrl&, const QString&, const QVariant&) override { return false; }
    void setDelegate(FaceBookEngineDelegate*) override {}
};

// Sum of the differences in red, green and blue, from 0 for equal colours to 765 between black and
// white. Alpha is left out. The tests call two colours different above 90, which is an average of
// 30 per channel.
int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The share screen as it is drawn, on the phone and the tablet.
class ShareScreenLook : public ScreenFixture, public ShareFixtureBase, public ::testing::WithParamInterface<const char*> {
protected:
    // The base fixture goes first, then the profile and the tablet answer, and the screen last,
    // because its layout depends on them. The account and the picture are also in place before the
    // view is loaded.
    void SetUp() override {
        ScreenFixture::SetUp();
        useProfile(QString::fromLatin1(GetParam()));
        QSDeviceInfo::resetTabletAnswerForTesting();
        TwitterEngine::sharedInstance().set_TwitterAccount({QStringLiteral("twitter"), QStringLiteral("ann")});
        MXEditHistroy::sharedInstance().set_pResultImage(solidPicture(90, 120));
        screen = new ShareViewController(&faceBook);
        window->setRootViewController(screen);
        screen->view();
        drainMainQueue();
    }
    // Clears the shared Twitter account first and resets the tablet answer last, once the base
    // fixture has finished.
    void TearDown() override {
        TwitterEngine::sharedInstance().set_TwitterAccount({});
        ScreenFixture::TearDown();
        QSDeviceInfo::resetTabletAnswerForTesting();
    }
    // The view's own rectangle in the coordinates of the window's view, where taps and pixel
    // samples are placed.
    QRectF frameOf(platform::View* view) const { return view->convertRectTo(view->bounds(), window->view()); }
    // Share of the frame's pixels that stand out from the colour around the frame.
    double visibleShare(const QImage& shot, const QRectF& frame, const QColor& ground) const {
        int visible = 0, total = 0;
        for (double y = frame.top() + 0.5; y < frame.bottom(); y += 1.0) {
            for (double x = frame.left() + 0.5; x < frame.right(); x += 1.0) {
                ++total;
                if (colourDistance(pixelAt(shot, {x, y}), ground) > 90) ++visible;
            }
        }
        return total ? double(visible) / total : 0.0;
    }

    SignedInFaceBook faceBook;
    ShareViewController* screen = nullptr;
};

TEST_P(ShareScreenLook, AcceptShowsItsMarkAgainstTheBar) {
    const QImage shot = window->renderImage();
    const QRectF accept = frameOf(screen->acceptBtn());
    // Taken two points to the left of the button, where the bar itself shows.
    const QColor bar = pixelAt(shot, {accept.left() - 2, accept.center().y()});
    EXPECT_GT(visibleShare(shot, accept, bar), 0.3) << GetParam();
    // The check itself stands out from the disc it sits on.
    const QColor disc = pixelAt(shot, {accept.center().x(), accept.top() + accept.height() * 0.2});
    EXPECT_GT(visibleShare(shot, accept.adjusted(accept.width() / 4, accept.height() / 4, -accept.width() / 4,
                                                 -accept.height() / 4), disc), 0.05);
}

TEST_P(ShareScreenLook, EachToggleDrawsItsStateAndTheStateFlipsUnderTheFinger) {
    for (QSButton* button : {screen->faceBookBtn(), screen->twitterBtn(), screen->mailBtn(), screen->instaBtn()}) {
        // Taken anew in each round, because the toggles tapped before have already changed the
        // screen.
        const QImage before = window->renderImage();
        const QRectF toggle = frameOf(button);
        const QRectF mark = frameOf(button == screen->faceBookBtn()  ? screen->faceBookCheckedImg()
                                    : button == screen->twitterBtn() ? screen->twitterCheckedImg()
                                    : button == screen->mailBtn()    ? screen->mailCheckedImg()
                                                                     : screen->instaCheckedImg());
        // Just inside the toggle's left edge. The same colour is used before and after the tap, so
        // both shares are measured against one ground.
        const QColor ground = pixelAt(before, {toggle.left() + 4, toggle.center().y()});
        EXPECT_GT(visibleShare(before, mark, ground), 0.1) << "unchecked mark shows";
        tap(toggle.center());
        drainMainQueue();
        const QImage after = window->renderImage();
        EXPECT_GT(visibleShare(after, mark, ground), 0.5) << "checked mark shows";
        // Compares one point near the mark's lower edge, five sixths of the way down, to show that
        // the mark itself changed colour there.
        EXPECT_GT(colourDistance(pixelAt(after, mark.center() + QPointF(0, mark.height() / 3)),
                                 pixelAt(before, mark.center() + QPointF(0, mark.height() / 3))),
                  90);
    }
}

TEST_P(ShareScreenLook, ControlsUseTheScreensWidth) {
    const double width = window->bounds().width();
    const std::vector<platform::View*> wide = {screen->faceBookBtn(), screen->instaBtn(), screen->textView()};
    for (platform::View* view : wide) {
        const QRectF frame = frameOf(view);
        // The margins may take at most 4% on each side: at a width of 1000, the left edge lies at
        // 40 or less and the right edge at 960 or more.
        EXPECT_LE(frame.left(), width * 0.04) << GetParam();
        EXPECT_GE(frame.right(), width * 0.96) << GetParam();
    }
    EXPECT_GE(frameOf(screen->acceptBtn()).right(), width * 0.96);
    EXPECT_NEAR(frameOf(screen->thumbNailView()).center().x(), width / 2, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Devices, ShareScreenLook, ::testing::Values("phone5", "pad"));

}  // namespace
