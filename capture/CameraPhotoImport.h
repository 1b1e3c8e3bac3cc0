#pragma once

#include <memory>

#include "capture/QSPickerDelegate.h"
#include "platform/Image.h"
#include "platform/photos/PhotoLibrary.h"

class CameraView;
class QSImagePicker;

namespace platform {
class ViewController;
}

// The photo-library road of the capture view: the importer is presented over the home screen
// and what it gives back (a cropped photo, or a cancel) goes to the capture view.
class CameraPhotoImport : public QSPickerDelegate {
public:
    CameraPhotoImport();
    ~CameraPhotoImport() override;

    // Presents a new importer over the host with the capture view's last shot as its overlay.
    void present(platform::ViewController* host, CameraView* view, const platform::Image& overlay);
    QSImagePicker* picker() const { return picker_.get(); }
    void setLibraryForTesting(platform::PhotoLibrary library) { library_ = std::move(library); }

    // QSPickerDelegate; the photo arrives on the crop's background thread.
    void qsPicker(QSImagePicker* picker, const platform::Image& image) override;
    void qsPickerGetImageCanceled() override;

private:
    std::unique_ptr<QSImagePicker> picker_;
    CameraView* view_ = nullptr;
    platform::PhotoLibrary library_;
};
