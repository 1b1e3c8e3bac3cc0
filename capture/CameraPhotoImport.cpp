/*
 * Brings a library photo into the capture view by one of two roads. The phone importer's answer is
 * passed straight on, while a tablet pick first goes through a crop screen that is presented and
 * dismissed here. The host, view and overlay are kept from present because the callbacks come
 * after it has returned. The capture view is a plain pointer and has to outlive the import,
 * whereas the host and crop screen are tracked by QPointer.
 */
#include "capture/CameraPhotoImport.h"

#include "capture/CameraView.h"
#include "capture/QSImagePicker.h"
#include "capture/QSPickerViewController.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/MainQueue.h"
#include "platform/Trace.h"
#include "platform/controller/PopoverController.h"
#include "platform/controller/ViewController.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/photos/PhotoPickerController.h"
#include "platform/view/ImageView.h"
#include "platform/view/View.h"

CameraPhotoImport::CameraPhotoImport() = default;

// The screens call back through plain delegate pointers, so this object takes itself off them
// before it goes.
CameraPhotoImport::~CameraPhotoImport() {
    if (popover_) {
        if (auto* library = dynamic_cast<platform::PhotoPickerController*>(popover_->contentViewController())) {
            library->setDelegate(nullptr);
        }
    }
    if (_pCropController) _pCropController->setDelegate(nullptr);
}

void CameraPhotoImport::present(platform::ViewController* host, CameraView* view, const platform::Image& overlay,
                                platform::View* anchor) {
    if (!host || !view) {
        MX_TRACE_FAILED();
        return;
    }
    host_ = host;
    view_ = view;
    overlay_ = overlay;
    // The popover needs a view to point at, so a tablet call without an anchor takes the phone
    // road.
    if (QSDeviceInfo::isPad() && anchor) {
        presentTabletLibrary(anchor);
    } else {
        presentPhoneImporter(overlay);
    }
}

void CameraPhotoImport::presentPhoneImporter(const platform::Image& overlay) {
    // The importer of an earlier import has been dismissed by now; this one replaces it.
    picker_ = std::make_unique<QSImagePicker>(QSDeviceInfo::sharedInstance().getCameraResolution(), overlay, library_);
    picker_->setDelegate(this);
    host_->presentViewController(picker_->_pImagePicker(), true);
}

void CameraPhotoImport::presentTabletLibrary(platform::View* anchor) {
    auto* library = new platform::PhotoPickerController(library_);
    library->setDelegate(this);
    popover_ = std::make_unique<platform::PopoverController>(library);
    popover_->presentFromRect(anchor->bounds(), anchor, true);
}

void CameraPhotoImport::qsPicker(QSImagePicker*, const platform::Image& image) {
    if (view_) view_->qsPicker(image);
}

void CameraPhotoImport::qsPickerGetImageCanceled() {
    if (view_) view_->qsPickerGetImageCanceled();
}

void CameraPhotoImport::imagePickerController(platform::PhotoPickerController*, const platform::Image& original) {
    MX_TRACE("%s", __func__);
    if (popover_) popover_->dismiss(false);
    if (!host_ || !view_) return;
    auto* crop = new QSPickerViewController(platform::LayoutLoader::nameForIdiom(QStringLiteral("QSPickerViewController")));
    if (!crop->setSourceImage(original)) {
        // Nothing to crop: the camera never stopped, so nothing more to do.
        delete crop;
        return;
    }
    crop->setCropSize(QSDeviceInfo::sharedInstance().getCameraResolution());
    crop->setDelegate(this);
    if (crop->_pImageOverlay()) crop->_pImageOverlay()->setImage(overlay_);
    _pCropController = crop;
    // The callback captures the view and not this object, so it still works if the import is
    // destroyed while the crop screen slides in.
    CameraView* view = view_;
    host_->presentViewController(crop, true, [view] { view->importShown(); });
}

void CameraPhotoImport::imagePickerControllerDidCancel(platform::PhotoPickerController*) {
    if (popover_) popover_->dismiss(true);
}

void CameraPhotoImport::qsPickerViewGotImage(const platform::Image& image) {
    MX_TRACE("%s", __func__);
    // The picker argument is unused, so null will do. The photo is delivered first, on this
    // thread, and only the dismissal is posted to the main thread.
    qsPicker(nullptr, image);
    // Still on the crop's background thread.
    platform::MainQueue::post([host = host_, crop = _pCropController] { dismissCropScreen(host, crop); });
}

// Unlike the photo, a cancel dismisses the screen directly, so it has to arrive on the main
// thread.
void CameraPhotoImport::qsPickerViewCancelClicked() {
    MX_TRACE("%s", __func__);
    qsPickerGetImageCanceled();
    dismissCropScreen(host_, _pCropController);
}

// The dismissal may run late from the queue, so it acts only while the crop is still what the host
// presents; otherwise it could take down another screen.
void CameraPhotoImport::dismissCropScreen(QPointer<platform::ViewController> host, QPointer<QSPickerViewController> crop) {
    if (crop && host && host->presentedViewController() == crop) host->dismissViewController(true);
}
