#pragma once

class GalleryItemController;

// What a gallery cell tells its grid. onDeSelecteItem is declared for symmetry and never sent.
class GalleryItemDelegate {
public:
    virtual ~GalleryItemDelegate() = default;
    virtual void onSelectItem(GalleryItemController*) {}
    virtual void onDeSelecteItem(GalleryItemController*) {}
};
