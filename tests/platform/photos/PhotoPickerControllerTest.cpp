/*
 * Drives a photo picker with simulated taps in a real window and checks what its delegate hears.
 * The fixture fills a temporary folder with two readable pictures and one broken file. A picker
 * over a folder is then made the window's root controller, and tap() turns a view's centre into a
 * window point for the touch simulator. The recording delegate keeps the outcome, and a lambda
 * stands in for the folder dialog. The window has to exist before the first tap, since tap() goes
 * through it.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <memory>

#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/photos/PhotoGridViewController.h"
#include "platform/photos/PhotoPickerController.h"
#include "platform/photos/PhotoPickerDelegate.h"
#include "platform/view/Button.h"
#include "platform/view/ImageView.h"
#include "platform/view/Label.h"
#include "platform/view/TouchSimulator.h"
#include "platform/view/Window.h"
#include "tests/support/TempDir.h"

namespace {

// Stores picked images and counts cancels separately, so a test can tell a pick, a cancel and no
// answer at all apart.
class RecordingPickerDelegate : public platform::PhotoPickerDelegate {
public:
    void imagePickerController(platform::PhotoPickerController*, const platform::Image& original) override {
        picked.push_back(original);
    }
    void imagePickerControllerDidCancel(platform::PhotoPickerController*) override { ++cancels; }
    std::vector<platform::Image> picked;
    int cancels = 0;
};

class PhotoPicker : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::shared().setStepped(true);
        platform::DeviceProfile::setCurrent(*platform::DeviceProfile::named("phone5"));
        // Different sizes and colours show which file a picked image came from, and whether it has
        // its full size.
        write("1.png", 300, 200, Qt::red);
        write("2.png", 100, 200, Qt::green);
        // Plain text under a picture's name gives the grid a file it lists but cannot decode. The
        // QFile closes when SetUp returns, so the bytes are written out before a picker reads the
        // folder.
        QFile broken(library.file("3.jpg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("broken");
    }
    void write(const QString& name, int width, int height, QColor colour) {
        QImage pixels(width, height, QImage::Format_RGB32);
        pixels.fill(colour);
        // A failed ASSERT leaves only this helper: the failure is recorded, but SetUp carries on.
        ASSERT_TRUE(pixels.save(library.file(name)));
    }
    platform::PhotoPickerController& show() {
        window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
        window->makeKey();
        picker = new platform::PhotoPickerController(platform::PhotoLibrary(library.path()));
        picker->setDelegate(&delegate);
        window->setRootViewController(picker);
        return *picker;
    }
    // The centre is in the view's own coordinates while the simulator takes window points, so it
    // is converted to the window's root view first.
    void tap(platform::View* view) {
        platform::TouchSimulator(*window).tap(view->convertPointTo(view->bounds().center(), window->view()));
    }
    // Members are destroyed in reverse order, so the folder object outlives the window declared
    // after it.
    testing_support::TempDir library;
    std::unique_ptr<platform::Window> window;
    platform::PhotoPickerController* picker = nullptr;
    RecordingPickerDelegate delegate;
};

TEST_F(PhotoPicker, ATappedThumbnailPicksThePhotoAtFullSize) {
    platform::PhotoPickerController& shown = show();
    const auto& cells = shown.grid()->cells();
    // Cells follow the file names: 1.png, 2.png, 3.jpg. This is an ASSERT because the lines below
    // index up to 2.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_FALSE(cells[0]->image().isNull());
    EXPECT_TRUE(cells[2]->image().isNull()) << "an unreadable file shows an empty cell";
    tap(cells[1]);
    ASSERT_EQ(delegate.picked.size(), 1u);
    // The delegate gets the file's own 100 x 200 pixels, not the thumbnail. Pixel (50, 100) is its
    // middle, and Qt::green is (0, 255, 0).
    EXPECT_EQ(delegate.picked[0].pixels().size(), QSize(100, 200));
    EXPECT_EQ(delegate.picked[0].pixels().pixel(50, 100), qRgb(0, 255, 0));
}

TEST_F(PhotoPicker, AnUnreadablePhotoIsNotPicked) {
    platform::PhotoPickerController& shown = show();
    tap(shown.grid()->cells()[2]);
    // With both checks, the tap on the broken file has to be ignored, not reported as a cancel.
    EXPECT_TRUE(delegate.picked.empty());
    EXPECT_EQ(delegate.cancels, 0);
}

TEST_F(PhotoPicker, CancelTellsTheDelegate) {
    platform::PhotoPickerController& shown = show();
    tap(shown.grid()->cancelButton());
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_TRUE(delegate.picked.empty());
}

TEST_F(PhotoPicker, AnotherFolderCanBeOpened) {
    testing_support::TempDir other;
    platform::PhotoPickerController& shown = show();
    QString askedWith;
    // The chooser captures this by reference, so changing it later changes what the next tap on
    // the folder button is given.
    QString answer = other.path();
    shown.grid()->setFolderChooser([&](const QString& current) {
        askedWith = current;
        return answer;
    });
    tap(shown.grid()->folderButton());
    EXPECT_EQ(askedWith, library.path());
    // The second folder holds no files, so the three cells of the first one have to go.
    EXPECT_TRUE(shown.grid()->cells().empty());
    EXPECT_EQ(shown.grid()->titleLabel()->text(), "No Photos");
    answer.clear();  // a dismissed dialog keeps the folder
    tap(shown.grid()->folderButton());
    // Still the folder chosen by the first tap, not the one the picker began with.
    EXPECT_EQ(shown.grid()->library().folder(), other.path());
}

// The folder dialog starts in the photo library's folder, made first when no photo is there yet
// (a missing folder would open the dialog in the working folder).
TEST_F(PhotoPicker, TheFolderDialogStartsInThePhotoLibrarysFolder) {
    const QString notYetMade = library.file("Pictures/Multiplo");
    window = std::make_unique<platform::Window>(platform::DeviceProfile::current());
    window->makeKey();
    picker = new platform::PhotoPickerController(platform::PhotoLibrary(notYetMade));
    window->setRootViewController(picker);
    QString askedWith;
    bool existed = false;
    picker->grid()->setFolderChooser([&](const QString& current) {
        askedWith = current;
        // Looked up inside the chooser, because the folder must exist by the time the dialog would
        // open, not just afterwards.
        existed = QDir(current).exists();
        // Acts as a dismissed dialog, so the folder is expected to stay as it was.
        return QString();
    });
    tap(picker->grid()->folderButton());
    EXPECT_EQ(askedWith, notYetMade);
    EXPECT_TRUE(existed);
    EXPECT_EQ(picker->grid()->library().folder(), notYetMade);
}

}  // namespace
