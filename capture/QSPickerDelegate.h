#pragma once

#include "platform/Image.h"

class QSImagePicker;

// What a photo import tells the capture view. The picker is null when the crop screen was
// shown without one (tablets); the image arrives on a background thread.
class QSPickerDelegate {
public:
    virtual ~QSPickerDelegate() = default;
    virtual void qsPicker(QSImagePicker* /*picker*/, const platform::Image& /*image*/) {}
    virtual void qsPickerGetImageCanceled() {}
};
