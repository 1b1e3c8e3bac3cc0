#pragma once

#include "platform/Image.h"

namespace platform {

class PhotoPickerController;

// What the photo-library picker reports: one photo picked (upright, full size, never null) or
// the picker cancelled.
class PhotoPickerDelegate {
public:
    virtual ~PhotoPickerDelegate() = default;
    virtual void imagePickerController(PhotoPickerController* picker, const Image& original) = 0;
    virtual void imagePickerControllerDidCancel(PhotoPickerController* picker) = 0;
};

}  // namespace platform
