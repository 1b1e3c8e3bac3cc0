/*
 * Joins the photo grid to a delegate: a tapped path is decoded at full size and passed on as an
 * image, and a cancel is passed on as such. A photo that cannot be loaded is traced and the
 * delegate hears nothing.
 */
#include "platform/photos/PhotoPickerController.h"

#include "platform/Trace.h"
#include "platform/photos/PhotoGridViewController.h"
#include "platform/photos/PhotoPickerDelegate.h"

namespace platform {

PhotoPickerController::PhotoPickerController(PhotoLibrary library)
    : NavigationController(new PhotoGridViewController(std::move(library))) {
    // The front of the stack is the grid just given to the base constructor, which is what makes
    // the unchecked cast valid.
    grid_ = static_cast<PhotoGridViewController*>(viewControllers().front());
    grid_->setPicked([this](const QString& path) { pickPhotoAt(path); });
    grid_->setCancelled([this] { cancel(); });
}

bool PhotoPickerController::pickPhotoAt(const QString& path) {
    const Image photo = PhotoLibrary::loadPhoto(path);
    if (photo.isNull()) {
        MX_TRACE_FAILED();
        return false;
    }
    if (delegate_) delegate_->imagePickerController(this, photo);
    return true;
}

void PhotoPickerController::cancel() {
    if (delegate_) delegate_->imagePickerControllerDidCancel(this);
}

}  // namespace platform
