#pragma once

#include "platform/controller/NavigationController.h"
#include "platform/photos/PhotoLibrary.h"

namespace platform {

class PhotoGridViewController;
class PhotoPickerDelegate;

// The photo-library picker: a navigation stack whose first screen is the library grid; the
// owner may push screens of its own onto it (a crop screen after a pick).
class PhotoPickerController : public NavigationController {
    Q_OBJECT

public:
    explicit PhotoPickerController(PhotoLibrary library = PhotoLibrary());

    PhotoPickerDelegate* delegate() const { return delegate_; }
    void setDelegate(PhotoPickerDelegate* delegate) { delegate_ = delegate; }
    PhotoGridViewController* grid() const { return grid_; }
    // Loads the photo and tells the delegate; an unreadable file stays in the library.
    bool pickPhotoAt(const QString& path);
    void cancel();

private:
    PhotoGridViewController* grid_;
    PhotoPickerDelegate* delegate_ = nullptr;
};

}  // namespace platform
