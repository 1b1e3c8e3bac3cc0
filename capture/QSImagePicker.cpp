/*
 * Runs a photo import in two steps: a picked photo goes into a new crop screen pushed onto the
 * picker, and that screen reports back here as its delegate. A finished crop is passed on in the
 * thread that made it, while closing the picker is posted to the main queue. Cancelling the crop
 * only returns to the library; cancelling the library ends the import.
 */
#include "capture/QSImagePicker.h"

#include "capture/QSPickerViewController.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/photos/PhotoPickerController.h"
#include "platform/view/ImageView.h"
#include "platform/view/Window.h"

QSImagePicker::QSImagePicker(const QSizeF& cropSize, const platform::Image& overlay, platform::PhotoLibrary library)
    : _szCrop(cropSize), _pImgOverlay(overlay) {
    initialize(std::move(library));
}

QSImagePicker::~QSImagePicker() {
    MX_TRACE("%s", __func__);
    // The presenter owns the picker, which may outlive this object, so its pointer back is cleared
    // here.
    if (_pImagePicker_) _pImagePicker_->setDelegate(nullptr);
}

void QSImagePicker::initialize(platform::PhotoLibrary library) {
    _pImagePicker_ = new platform::PhotoPickerController(std::move(library));
    _pImagePicker_->setDelegate(this);
}

void QSImagePicker::hideStatusBar() {
    if (platform::Window* window = platform::Window::keyWindow()) window->setStatusBarHidden(true);
}

void QSImagePicker::imagePickerController(platform::PhotoPickerController* picker, const platform::Image& original) {
    hideStatusBar();
    auto* crop = new QSPickerViewController;
    // Must come before the overlay image is set: it calls view(), which loads the layout and so
    // binds the outlets.
    if (!crop->setSourceImage(original)) {
        // Nothing to crop: as if the library had been cancelled.
        delete crop;
        imagePickerControllerDidCancel(picker);
        return;
    }
    crop->setCropSize(_szCrop);
    crop->setDelegate(this);
    if (crop->_pImageOverlay()) crop->_pImageOverlay()->setImage(_pImgOverlay);
    picker->setNavigationBarHidden(true, false);
    picker->pushViewController(crop, true);
}

void QSImagePicker::imagePickerControllerDidCancel(platform::PhotoPickerController* picker) {
    hideStatusBar();
    if (QSPickerDelegate* target = delegate()) target->qsPickerGetImageCanceled();
    if (picker) picker->dismissViewController(true);
}

void QSImagePicker::qsPickerViewCancelClicked() {
    if (_pImagePicker_) _pImagePicker_->popViewController(true);
}

void QSImagePicker::qsPickerViewGotImage(const platform::Image& image) {
    // Still on the crop's background thread: the capture view takes it from here.
    if (QSPickerDelegate* target = delegate()) target->qsPicker(this, image);
    platform::PhotoPickerController* picker = _pImagePicker_.data();
    QPointer<platform::PhotoPickerController> guarded(picker);
    // The picker may be deleted before this task runs, so the QPointer is tested again inside it.
    platform::MainQueue::post([guarded] {
        if (guarded) guarded->dismissViewController(true);
    });
}
