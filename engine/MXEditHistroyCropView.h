#pragma once

#include <QRectF>
#include <QSizeF>

// What the final render needs of the result screen's crop view: the size of the picture it
// shows, the crop rectangle in that picture's pixels and whether a crop is in force. The
// view implements it; the engine holds it without owning it.
class MXEditHistroyCropView {
public:
    virtual ~MXEditHistroyCropView() = default;

    virtual QSizeF cropPictureSize() const = 0;
    virtual QRectF cropRect() const = 0;
    virtual bool hasCroppedPicture() const = 0;
};
