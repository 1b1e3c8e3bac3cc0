#pragma once

// States of a gallery cell; 2 is not used.
enum GalleryItemState {
    GalleryItemStateSelectable = 0,
    GalleryItemStateSelected = 1,
    GalleryItemStateDisabled = 3,
    GalleryItemStatePlus = 4,
};
