#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/Image.h"

namespace platform {

// The photos of one folder (the user's photo library by default): the image files directly in
// it, by name. Photos are outside input: decoding is capped so that a huge or broken file gives
// a null image instead of exhausting memory.
class PhotoLibrary {
public:
    static constexpr int kAllocationLimitMegabytes = 512;

    explicit PhotoLibrary(QString folder = QString());

    QString folder() const { return folder_; }
    QStringList photoPaths() const;
    // Upright (orientation tag applied), or null when the file cannot be decoded.
    static Image loadPhoto(const QString& path);
    // Decoded straight at a size that fits the box, for the grid.
    static Image loadThumbnail(const QString& path, const QSize& box);

private:
    QString folder_;
};

}  // namespace platform
