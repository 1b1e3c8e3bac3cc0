#pragma once

#include <QImage>
#include <QSizeF>

namespace platform {

// How the stored pixels are to be turned for display (the EXIF orientations 1 to 8, in order).
enum class ImageOrientation {
    Up,             // 1
    Down,           // 3
    Left,           // 8
    Right,          // 6
    UpMirrored,     // 2
    DownMirrored,   // 4
    LeftMirrored,   // 5
    RightMirrored,  // 7
};

// A picture: pixels with a scale (pixels per point) and an orientation. Cheap to copy (QImage
// shares its pixels until written).
class Image {
public:
    Image() = default;
    explicit Image(QImage pixels, double scale = 1.0, ImageOrientation orientation = ImageOrientation::Up);

    bool isNull() const { return pixels_.isNull(); }
    const QImage& pixels() const { return pixels_; }
    double scale() const { return scale_; }
    ImageOrientation orientation() const { return orientation_; }

    // Size in points, after the orientation is applied.
    QSizeF size() const;
    // The pixels turned upright (a copy only when the orientation is not Up).
    QImage uprightPixels() const;

    static ImageOrientation fromExif(int exifOrientation);
    static QImage applyOrientation(const QImage& pixels, ImageOrientation orientation);

private:
    QImage pixels_;
    double scale_ = 1.0;
    ImageOrientation orientation_ = ImageOrientation::Up;
};

}  // namespace platform
