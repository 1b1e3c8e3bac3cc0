#pragma once

#include <QPointer>
#include <memory>

#include "capture/QSPickerDelegate.h"
#include "capture/QSPickerViewController.h"
#include "capture/QSPickerViewDelegate.h"
#include "platform/Image.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/photos/PhotoPickerDelegate.h"

class CameraView;
class QSImagePicker;

namespace platform {
class PopoverController;
class View;
class ViewController;
}  // namespace platform

// The photo-library road of the capture view. Phones present the importer over the home
// screen; tablets show the library in a popover at the photo-library button and, after a
// pick, the crop screen over the home screen. What comes back (a cropped photo, or a
// cancel) goes to the capture view.
class CameraPhotoImport : public QSPickerDelegate, public platform::PhotoPickerDelegate, public QSPickerViewDelegate {
public:
    CameraPhotoImport();
    ~CameraPhotoImport() override;

    // anchor: the button the tablet popover points at.
    void present(platform::ViewController* host, CameraView* view, const platform::Image& overlay,
                 platform::View* anchor);
    QSImagePicker* picker() const { return picker_.get(); }
    platform::PopoverController* popover() const { return popover_.get(); }
    QSPickerViewController* cropController() const { return _pCropController; }
    void setLibraryForTesting(platform::PhotoLibrary library) { library_ = std::move(library); }

    // QSPickerDelegate (phones); the photo arrives on the crop's background thread.
    void qsPicker(QSImagePicker* picker, const platform::Image& image) override;
    void qsPickerGetImageCanceled() override;
    // The tablet library in its popover.
    void imagePickerController(platform::PhotoPickerController* picker, const platform::Image& original) override;
    void imagePickerControllerDidCancel(platform::PhotoPickerController* picker) override;
    // The tablet crop screen; the photo arrives on its background thread.
    void qsPickerViewGotImage(const platform::Image& image) override;
    void qsPickerViewCancelClicked() override;

private:
    void presentPhoneImporter(const platform::Image& overlay);
    void presentTabletLibrary(platform::View* anchor);
    static void dismissCropScreen(QPointer<platform::ViewController> host, QPointer<QSPickerViewController> crop);

    std::unique_ptr<QSImagePicker> picker_;
    std::unique_ptr<platform::PopoverController> popover_;
    QPointer<QSPickerViewController> _pCropController;
    QPointer<platform::ViewController> host_;
    CameraView* view_ = nullptr;
    platform::Image overlay_;
    platform::PhotoLibrary library_;
};
