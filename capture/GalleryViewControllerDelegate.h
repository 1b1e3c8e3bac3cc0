#pragma once

class GalleryItemController;

// What the thumbnail grid tells its owner: a cell was tapped.
class GalleryViewControllerDelegate {
public:
    virtual ~GalleryViewControllerDelegate() = default;
    virtual void onItemSelected_GalleryViewController(GalleryItemController*) {}
};
