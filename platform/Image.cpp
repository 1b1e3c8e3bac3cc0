/*
 * Pairs stored pixels with a scale and an orientation and turns them upright on request, leaving
 * the stored pixels as they are. size() swaps the sides for quarter turns and applyOrientation()
 * does the turning, so the two must agree on which orientations swap.
 */
#include "platform/Image.h"

#include <QTransform>

namespace platform {

// A scale of zero or below becomes 1, since size() divides by it.
Image::Image(QImage pixels, double scale, ImageOrientation orientation)
    : pixels_(std::move(pixels)), scale_(scale > 0 ? scale : 1.0), orientation_(orientation) {}

QSizeF Image::size() const {
    // 3000 x 2000 pixels at scale 2 give 1500 x 1000, returned as 1000 x 1500 points for Right.
    QSizeF pixelSize(pixels_.width() / scale_, pixels_.height() / scale_);
    switch (orientation_) {
        case ImageOrientation::Left:
        case ImageOrientation::Right:
        case ImageOrientation::LeftMirrored:
        case ImageOrientation::RightMirrored:
            return pixelSize.transposed();
        default:
            return pixelSize;
    }
}

QImage Image::uprightPixels() const { return applyOrientation(pixels_, orientation_); }

ImageOrientation Image::fromExif(int exifOrientation) {
    switch (exifOrientation) {
        case 2: return ImageOrientation::UpMirrored;
        case 3: return ImageOrientation::Down;
        case 4: return ImageOrientation::DownMirrored;
        case 5: return ImageOrientation::LeftMirrored;
        case 6: return ImageOrientation::Right;
        case 7: return ImageOrientation::RightMirrored;
        case 8: return ImageOrientation::Left;
        default: return ImageOrientation::Up;
    }
}

QImage Image::applyOrientation(const QImage& pixels, ImageOrientation orientation) {
    if (pixels.isNull() || orientation == ImageOrientation::Up) return pixels;
    QTransform turn;
    bool mirror = false;
    switch (orientation) {
        case ImageOrientation::Up: break;
        case ImageOrientation::Down: turn.rotate(180); break;
        case ImageOrientation::Left: turn.rotate(-90); break;
        case ImageOrientation::Right: turn.rotate(90); break;
        case ImageOrientation::UpMirrored: mirror = true; break;
        // The mirror, left to right, comes after the turn: here the two make a top-to-bottom flip,
        // and after a clockwise quarter turn they swap x and y.
        case ImageOrientation::DownMirrored: turn.rotate(180); mirror = true; break;
        case ImageOrientation::LeftMirrored: turn.rotate(90); mirror = true; break;
        case ImageOrientation::RightMirrored: turn.rotate(-90); mirror = true; break;
    }
    // Quarter turns of QImage::transformed are exact pixel moves.
    QImage turned = turn.isIdentity() ? pixels : pixels.transformed(turn);
    return mirror ? turned.mirrored(true, false) : turned;
}

}  // namespace platform
