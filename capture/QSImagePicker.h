#pragma once

#include <QPointer>
#include <QSizeF>
#include <atomic>

#include "capture/QSPickerDelegate.h"
#include "capture/QSPickerViewDelegate.h"
#include "platform/Image.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/photos/PhotoPickerDelegate.h"

namespace platform {
class PhotoPickerController;
}

// A photo import on phones: the library picker, and after a pick the crop screen pushed onto
// the picker's stack. The caller presents _pImagePicker() and keeps this object while the
// import is shown; the cropped photo reaches the delegate on a background thread.
class QSImagePicker : public platform::PhotoPickerDelegate, public QSPickerViewDelegate {
public:
    QSImagePicker(const QSizeF& cropSize, const platform::Image& overlay,
                  platform::PhotoLibrary library = platform::PhotoLibrary());
    ~QSImagePicker() override;

    // The picker to present; deleted by its presenter when dismissed.
    platform::PhotoPickerController* _pImagePicker() const { return _pImagePicker_; }
    QSizeF szCrop() const { return _szCrop; }
    platform::Image pImgOverlay() const { return _pImgOverlay; }
    QSPickerDelegate* delegate() const { return _delegate.load(); }
    void setDelegate(QSPickerDelegate* delegate) { _delegate.store(delegate); }

    void imagePickerController(platform::PhotoPickerController* picker, const platform::Image& original) override;
    void imagePickerControllerDidCancel(platform::PhotoPickerController* picker) override;
    void qsPickerViewCancelClicked() override;
    void qsPickerViewGotImage(const platform::Image& image) override;

private:
    void initialize(platform::PhotoLibrary library);
    static void hideStatusBar();

    QPointer<platform::PhotoPickerController> _pImagePicker_;
    QSizeF _szCrop;
    platform::Image _pImgOverlay;
    std::atomic<QSPickerDelegate*> _delegate{nullptr};
};
