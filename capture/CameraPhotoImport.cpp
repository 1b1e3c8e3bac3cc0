#include "capture/CameraPhotoImport.h"

#include "capture/CameraView.h"
#include "capture/QSImagePicker.h"
#include "foundation/QSDeviceInfo.h"
#include "platform/Trace.h"
#include "platform/controller/ViewController.h"
#include "platform/photos/PhotoPickerController.h"

CameraPhotoImport::CameraPhotoImport() = default;

CameraPhotoImport::~CameraPhotoImport() = default;

void CameraPhotoImport::present(platform::ViewController* host, CameraView* view, const platform::Image& overlay) {
    if (!host || !view) {
        MX_TRACE_FAILED();
        return;
    }
    view_ = view;
    // The importer of an earlier import has been dismissed by now; this one replaces it.
    picker_ = std::make_unique<QSImagePicker>(QSDeviceInfo::sharedInstance().getCameraResolution(), overlay, library_);
    picker_->setDelegate(this);
    host->presentViewController(picker_->_pImagePicker(), true);
}

void CameraPhotoImport::qsPicker(QSImagePicker*, const platform::Image& image) {
    if (view_) view_->qsPicker(image);
}

void CameraPhotoImport::qsPickerGetImageCanceled() {
    if (view_) view_->qsPickerGetImageCanceled();
}
