/*
 * Walks the photo import from library to capture view by simulated taps: a photo picked in the
 * grid pushes the crop screen, and its Done or Back, or the library's Cancel, leads on from there.
 * QSImagePicker sits in the middle, holding the library controller, giving the crop screen the
 * photo and the overlay, and passing the result to a recording delegate. Time is stepped by hand,
 * so a tap is followed by settle() or by pumping the main queue before the outcome is read.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

#include "capture/QSImagePicker.h"
#include "capture/QSPickerViewController.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/controller/ViewController.h"
#include "platform/photos/PhotoGridViewController.h"
#include "platform/photos/PhotoPickerController.h"
#include "platform/view/ImageView.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/Window.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/TempDir.h"
#include "ui/QSButton.h"

namespace {

class RecordingCaptureView : public QSPickerDelegate {
public:
    // Runs off the main thread in the Done test, hence the lock. arrived is set last, so once the
    // test sees it the other fields are filled in.
    void qsPicker(QSImagePicker* picker, const platform::Image& image) override {
        std::lock_guard<std::mutex> lock(mutex);
        from = picker;
        shot = image;
        onMainThread = QThread::currentThread() == qApp->thread();
        arrived = true;
    }
    void qsPickerGetImageCanceled() override { ++cancels; }
    std::mutex mutex;
    QSImagePicker* from = nullptr;
    platform::Image shot;
    // Starts as true so that reading false proves a call came in from another thread.
    bool onMainThread = true;
    std::atomic<bool> arrived{false};
    int cancels = 0;
};

class ImageImport : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        // The profile goes first, because the window is built from the current one.
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone5"));
        QImage photo(600, 800, QImage::Format_RGB32);
        photo.fill(Qt::red);
        ASSERT_TRUE(photo.save(library.file("1.png")));
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        home = new platform::ViewController;
        window->setRootViewController(home);
        QImage last(64, 80, QImage::Format_RGB32);
        last.fill(Qt::blue);
        overlay = platform::Image(last);
        picker = std::make_unique<QSImagePicker>(cameraSize(), overlay, platform::PhotoLibrary(library.path()));
        picker->setDelegate(&captureView);
        home->presentViewController(picker->_pImagePicker(), false);
    }
    void TearDown() override {
        // The picker goes before the window that shows its controller.
        picker.reset();
        window.reset();
    }
    static QSizeF cameraSize() { return QSDeviceInfo::sharedInstance().getCameraResolution(); }
    void tap(platform::View* view) {
        // The tap point is the view's centre converted to window coordinates, which is what the
        // simulator works in.
        platform::TouchSimulator(*window).tap(view->convertPointTo(view->bounds().center(), window->view()));
    }
    void settle() { platform::Clock::shared().advance(1.0); }
    // Gives null when the top controller is not the crop screen, so a test has to check the result
    // before using it.
    QSPickerViewController* pickFirstPhoto() {
        tap(picker->_pImagePicker()->grid()->cells().front());
        settle();
        return dynamic_cast<QSPickerViewController*>(picker->_pImagePicker()->topViewController());
    }

    testing_support::TempDir library;
    std::unique_ptr<platform::Window> window;
    platform::ViewController* home = nullptr;
    platform::Image overlay;
    std::unique_ptr<QSImagePicker> picker;
    RecordingCaptureView captureView;
};

TEST_F(ImageImport, APickPushesTheCropScreenWithThePhotoAndTheLastShot) {
    QSPickerViewController* crop = pickFirstPhoto();
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->sourceImage().pixels().size(), QSize(600, 800));
    EXPECT_EQ(crop->cropSize(), cameraSize());
    EXPECT_EQ(crop->delegate(), picker.get());
    EXPECT_EQ(crop->_pImageOverlay()->image().pixels(), overlay.pixels());
    EXPECT_TRUE(picker->_pImagePicker()->isNavigationBarHidden());
    EXPECT_TRUE(window->isStatusBarHidden());
}

TEST_F(ImageImport, BackOnTheCropScreenReturnsToTheLibrary) {
    QSPickerViewController* crop = pickFirstPhoto();
    ASSERT_NE(crop, nullptr);
    tap(crop->_pBtnBack());
    settle();
    // Back only pops: the library is still presented and the capture view hears of no cancel.
    EXPECT_EQ(picker->_pImagePicker()->topViewController(), picker->_pImagePicker()->grid());
    EXPECT_EQ(captureView.cancels, 0);
    EXPECT_EQ(home->presentedViewController(), picker->_pImagePicker());
}

TEST_F(ImageImport, CancelInTheLibraryTellsTheCaptureViewAndDismisses) {
    tap(picker->_pImagePicker()->grid()->cancelButton());
    settle();
    EXPECT_EQ(captureView.cancels, 1);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_TRUE(window->isStatusBarHidden());
}

TEST_F(ImageImport, DoneHandsTheCroppedShotOverOffTheMainThreadAndDismisses) {
    QSPickerViewController* crop = pickFirstPhoto();
    ASSERT_NE(crop, nullptr);
    tap(crop->_pBtnDone());
    ASSERT_TRUE(testing_support::pumpUntil([&] { return captureView.arrived.load(); }));
    {
        std::lock_guard<std::mutex> lock(captureView.mutex);
        EXPECT_EQ(captureView.from, picker.get());
        EXPECT_FALSE(captureView.onMainThread);
        EXPECT_EQ(captureView.shot.pixels().size(), cameraSize().toSize());
        EXPECT_EQ(captureView.shot.pixels().pixel(10, 10), qRgb(255, 0, 0)) << "the 3:4 photo fills the frame";
    }
    // The dismissal may still be under way when the shot arrives, and it needs the stepped clock,
    // so the clock is moved on at each try.
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        settle();
        return home->presentedViewController() == nullptr;
    }));
}

TEST_F(ImageImport, AnEmptyPickCountsAsCancel) {
    // Called directly with a null image, without a tap in the grid.
    picker->imagePickerController(picker->_pImagePicker(), platform::Image());
    settle();
    EXPECT_EQ(captureView.cancels, 1);
    EXPECT_FALSE(captureView.arrived);
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

}  // namespace
