#pragma once

#include "platform/Image.h"

// What the import crop screen tells its owner. The image arrives on a background thread.
class QSPickerViewDelegate {
public:
    virtual ~QSPickerViewDelegate() = default;
    virtual void qsPickerViewGotImage(const platform::Image& /*image*/) {}
    virtual void qsPickerViewCancelClicked() {}
};
