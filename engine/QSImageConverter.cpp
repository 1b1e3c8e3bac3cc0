/*
 * Turns picture bytes into packed upright RGB that fills a target size, and RGB back into JPEG.
 * For a JPEG, planDecode reads the header and orientation and picks the draw rectangle and DCT
 * scaling; decodeStored then writes the stored pixels, and placeUpright turns and resamples them
 * into the caller's buffer. Bytes that get no plan go through Qt's reader, unless they are a JPEG,
 * and join the same path at placeUpright. imageFromJPEG skips the plan and only divides by a power
 * of two. Calls share no state except the storage a caller passes in.
 */
#include "engine/QSImageConverter.h"

#include <turbojpeg.h>

#include <QBuffer>
#include <QImageReader>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

#include "engine/MXAreaResampler.h"
#include "engine/MXExifOrientation.h"
#include "platform/PictureBounds.h"
#include "platform/Trace.h"

namespace {

struct HandleCloser {
    void operator()(void* handle) const {
        if (handle) tjDestroy(handle);
    }
};
using TjHandle = std::unique_ptr<void, HandleCloser>;

const unsigned char* jpegData(const QByteArray& bytes) { return reinterpret_cast<const unsigned char*>(bytes.constData()); }
unsigned long jpegSize(const QByteArray& bytes) { return static_cast<unsigned long>(bytes.size()); }

// Applies no size limit, because isJpeg must say yes even to a JPEG that readHeader refuses. Width
// and height mean something only when the result is true.
bool readsHeader(void* handle, const QByteArray& bytes, int& width, int& height) {
    int subsampling = 0, colorspace = 0;
    if (bytes.isEmpty()) return false;
    return tjDecompressHeader3(handle, jpegData(bytes), jpegSize(bytes), &width, &height, &subsampling, &colorspace) == 0 &&
           width > 0 && height > 0;
}

// Every buffer here is sized from the header: a size no camera gives is refused first.
bool readHeader(void* handle, const QByteArray& bytes, int& width, int& height) {
    if (!readsHeader(handle, bytes, width, height)) return false;
    if (platform::PictureBounds::accepts(QSize(width, height))) return true;
    MX_TRACE("picture of %d x %d refused", width, height);
    return false;
}

// A JPEG refused for its size must not reach Qt's reader instead.
bool isJpeg(const QByteArray& bytes) {
    TjHandle handle(tjInitDecompress());
    int width = 0, height = 0;
    return handle && readsHeader(handle.get(), bytes, width, height);
}

// The size Qt's reader finds, when it is one a camera gives.
QSize acceptedReaderSize(QImageReader& reader) {
    QSize size = reader.size();
    // The reader reports the size as stored, so a quarter turn swaps the sides here. Qt's values
    // for 270 degrees and for mirrored quarter turns also contain the Rotate90 bit, so this one
    // test catches them.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    if (platform::PictureBounds::accepts(size)) return size;
    MX_TRACE("picture of %d x %d refused", size.width(), size.height());
    return {};
}

// The smallest DCT scaling (at most 1/1) whose result still covers `needed` upright pixels, so
// that the resampling afterwards shrinks by less than two.
tjscalingfactor coveringScale(QSize upright, QSize needed) {
    // For 4000 x 3000 upright pixels and 1000 x 750 needed, 1/4 fits exactly while 1/8 gives only
    // 500 x 375. When full size does not cover the need either, or the library returns no list,
    // best stays at 1/1.
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    long long bestArea = static_cast<long long>(upright.width()) * upright.height();
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom) continue;
        const int w = TJSCALED(upright.width(), f), h = TJSCALED(upright.height(), f);
        const long long area = static_cast<long long>(w) * h;
        if (w >= needed.width() && h >= needed.height() && area < bestArea) {
            best = f;
            bestArea = area;
        }
    }
    return best;
}

// The stored pixel shown at upright (X, Y), for a stored picture of sw x sh, as an affine map
// (x = a X + b Y + c, y = d X + e Y + f) of the EXIF orientation.
cv::Matx23d uprightToStored(int orientation, int sw, int sh) {
    // The last stored column and row, where a mirrored axis starts. For orientation 6 and a stored
    // 4 x 3 picture b is 2: upright (0, 0) reads stored (0, 2) and upright (2, 0) reads stored (0,
    // 0).
    const double r = sw - 1, b = sh - 1;
    switch (orientation) {
        case 2: return {-1, 0, r, 0, 1, 0};
        case 3: return {-1, 0, r, 0, -1, b};
        case 4: return {1, 0, 0, 0, -1, b};
        case 5: return {0, 1, 0, 1, 0, 0};
        case 6: return {0, 1, 0, -1, 0, b};
        case 7: return {0, -1, r, -1, 0, b};
        case 8: return {0, -1, r, 1, 0, 0};
        default: return {1, 0, 0, 0, 1, 0};
    }
}

// Copies a pure re-orientation of `stored` into `upright`, tile by tile so that the turned reads
// stay in cache, tile rows in parallel.
void orientInto(const cv::Mat& stored, const cv::Matx23d& map, cv::Mat& upright) {
    constexpr int kTile = 32;
    const int tileRows = (upright.rows + kTile - 1) / kTile;
    // The map's entries are whole numbers, so the casts lose nothing. One of a and b is zero in
    // each row of the map, so a step in X moves along either a stored row or a stored column.
    const int ax = static_cast<int>(map(0, 0)), bx = static_cast<int>(map(0, 1)), cx = static_cast<int>(map(0, 2));
    const int ay = static_cast<int>(map(1, 0)), by = static_cast<int>(map(1, 1)), cy = static_cast<int>(map(1, 2));
    // Threads write separate rows of `upright` and only read `stored`, so they need no lock.
    // `upright` must already have its full turned size.
    cv::parallel_for_(cv::Range(0, tileRows), [&](const cv::Range& range) {
        for (int tile = range.start; tile < range.end; ++tile) {
            const int top = tile * kTile, bottom = std::min(upright.rows, top + kTile);
            for (int left = 0; left < upright.cols; left += kTile) {
                const int right = std::min(upright.cols, left + kTile);
                for (int Y = top; Y < bottom; ++Y) {
                    uint8_t* out = upright.ptr<uint8_t>(Y);
                    for (int X = left; X < right; ++X) {
                        const uint8_t* in = stored.ptr<uint8_t>(ay * X + by * Y + cy) + 3 * (ax * X + bx * Y + cx);
                        out[3 * X] = in[0];
                        out[3 * X + 1] = in[1];
                        out[3 * X + 2] = in[2];
                    }
                }
            }
        }
    });
}

// The stored pixels read as the upright picture, without moving them.
MXAreaResampler::Source uprightView(const cv::Mat& stored, int orientation) {
    const cv::Matx23d map = uprightToStored(orientation, stored.cols, stored.rows);
    const long stride = static_cast<long>(stored.step);
    const bool swap = MXExifOrientation::swapsSides(orientation);
    MXAreaResampler::Source view;
    // Map row 1 moves by whole stored rows, map row 0 by pixels of three bytes. For orientation 6
    // stepX is -stride and stepY is 3, with the origin at the start of the last stored row. The
    // view owns nothing, so the stored pixels must outlive it.
    view.stepX = long(map(1, 0)) * stride + long(map(0, 0)) * 3;
    view.stepY = long(map(1, 1)) * stride + long(map(0, 1)) * 3;
    view.origin = stored.data + long(map(1, 2)) * stride + long(map(0, 2)) * 3;
    view.size = swap ? QSize(stored.rows, stored.cols) : QSize(stored.cols, stored.rows);
    return view;
}

// Draws the stored picture, turned upright, into `rect` of the target and cuts it to the target.
// Shrinking averages the area under each target pixel, as a high-quality draw does.
void placeUpright(const cv::Mat& stored, int orientation, QRect rect, cv::Mat& target) {
    const MXAreaResampler::Source view = uprightView(stored, orientation);
    // With no scaling or cutting left, the pixels are only moved. The view's size is tested too,
    // because a picture of another size can be drawn into the same rectangle.
    if (rect == QRect(0, 0, target.cols, target.rows) && view.size == QSize(target.cols, target.rows)) {
        orientInto(stored, uprightToStored(orientation, stored.cols, stored.rows), target);
        return;
    }
    MXAreaResampler::draw(view, rect, target.data, QSize(target.cols, target.rows));
}

// Pictures that are not JPEG: Qt's reader, orientation applied.
bool uncompressOther(const QByteArray& bytes, QSize target, uint8_t* out) {
    // A missing plan can mean either a foreign format or a refused JPEG, so the two are told apart
    // here.
    if (isJpeg(bytes)) return false;
    QBuffer device;
    device.setData(bytes);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    if (!acceptedReaderSize(reader).isValid()) return false;
    const QImage picture = reader.read().convertToFormat(QImage::Format_RGB888);
    if (picture.isNull()) return false;
    try {
        // Wraps Qt's pixels without a copy, and they are only read. The row length must come from
        // Qt, which pads rows to four bytes: 5 pixels need 15 bytes but the row takes 16.
        const cv::Mat source(picture.height(), picture.width(), CV_8UC3, const_cast<uchar*>(picture.constBits()),
                             static_cast<size_t>(picture.bytesPerLine()));
        cv::Mat canvas(target.height(), target.width(), CV_8UC3, out);
        // Orientation 1, because the reader has already turned the picture; the EXIF value would
        // turn it twice.
        placeUpright(source, 1, QSImageConverter::fillRect(picture.size(), target), canvas);
    } catch (const cv::Exception& error) {
        MX_TRACE("%s", error.what());
        return false;
    }
    return true;
}

// How a JPEG is decoded for a fill of the target.
struct DecodePlan {
    int orientation = 1;
    QRect rect;           // where the upright picture is drawn
    int storedWidth = 0;  // after DCT scaling, stored orientation
    int storedHeight = 0;
    bool onlyTurned = false;  // the scaled picture is the target, turned
};

std::optional<DecodePlan> planDecode(void* handle, const QByteArray& bytes, QSize target) {
    int width = 0, height = 0;
    if (!readHeader(handle, bytes, width, height)) return std::nullopt;
    DecodePlan plan;
    plan.orientation = MXExifOrientation::read(bytes);
    const bool swap = MXExifOrientation::swapsSides(plan.orientation);
    const QSize upright = swap ? QSize(height, width) : QSize(width, height);
    plan.rect = QSImageConverter::fillRect(upright, target);
    const tjscalingfactor scaling = coveringScale(upright, plan.rect.size());
    plan.storedWidth = TJSCALED(width, scaling);
    plan.storedHeight = TJSCALED(height, scaling);
    const QSize scaledUpright = swap ? QSize(plan.storedHeight, plan.storedWidth) : QSize(plan.storedWidth, plan.storedHeight);
    // Take a stored 4000 x 3000 picture with orientation 6 and a 1500 x 2000 target. Upright is
    // 3000 x 4000, the rectangle is the whole target and 1/2 gives a stored 2000 x 1500, so only
    // turning remains.
    plan.onlyTurned = scaledUpright == target && plan.rect == QRect(QPoint(0, 0), target);
    return plan;
}

bool decodeStored(void* handle, const QByteArray& bytes, const DecodePlan& plan, uint8_t* out) {
    // `out` must hold storedWidth x storedHeight x 3 bytes. The library picks its scaling from the
    // size it is given, so that size must be the plan's TJSCALED values for the decode to fill the
    // buffer.
    if (tjDecompress2(handle, jpegData(bytes), jpegSize(bytes), out, plan.storedWidth, plan.storedWidth * 3,
                      plan.storedHeight, TJPF_RGB, 0) != 0) {
        MX_TRACE("Failed to decompress jpeg data");
        return false;
    }
    return true;
}

}  // namespace

QSize QSImageConverter::jpegReadSize(const QByteArray& jpeg) {
    TjHandle handle(tjInitDecompress());
    int width = 0, height = 0;
    if (!handle || !readHeader(handle.get(), jpeg, width, height)) return QSize(0, 0);
    return QSize(std::min(width, height), std::max(width, height));
}

int QSImageConverter::scaleFactorFor(int width, int targetWidth) {
    if (targetWidth <= 0) return 8;
    // Going down to a power of two keeps the result at least as wide as asked: 3000 over 1000
    // gives 3, so the factor is 2 and the width 1500.
    const int d = width / targetWidth;
    // TurboJPEG scales down by at most eight.
    if (d < 2) return 1;
    if (d < 4) return 2;
    if (d < 8) return 4;
    return 8;
}

QRect QSImageConverter::fillRect(QSize upright, QSize target) {
    // Both upright sides must be above zero. The larger ratio wins so that neither direction
    // leaves a gap: 4000 x 3000 into 1000 x 1000 has ratios 0.25 and 0.333, which gives 1333 x
    // 1000 at (-166, 0).
    const float ratioW = float(target.width()) / float(upright.width());
    const float ratioH = float(target.height()) / float(upright.height());
    const float scale = ratioW < ratioH ? ratioH : ratioW;
    // Rounding the product down can fall a pixel short of the target and leave a black edge.
    const int width = std::max(target.width(), static_cast<int>(scale * float(upright.width())));
    const int height = std::max(target.height(), static_cast<int>(scale * float(upright.height())));
    return QRect((target.width() - width) / 2, (target.height() - height) / 2, width, height);
}

platform::Image QSImageConverter::imageFromJPEG(const QByteArray& jpeg, int targetWidth) {
    TjHandle handle(tjInitDecompress());
    if (!handle) {
        MX_TRACE("Could not initialize jpeg decompressor");
        return {};
    }
    int width = 0, height = 0;
    if (!readHeader(handle.get(), jpeg, width, height)) {
        MX_TRACE("Failed to read header from jpeg data");
        return {};
    }
    const int factor = scaleFactorFor(width, targetWidth);
    const tjscalingfactor scaling{1, factor};
    // TurboJPEG rounds scaled sizes up; a bitmap sized by rounding down would make it pick a
    // smaller factor and fill only part of the picture.
    QImage bitmap(TJSCALED(width, scaling), TJSCALED(height, scaling), QImage::Format_RGB32);
    if (bitmap.isNull()) return {};
    // BGRX is how Format_RGB32 lies in memory on a little-endian machine, so the decoder can write
    // into the bitmap directly.
    if (tjDecompress2(handle.get(), jpegData(jpeg), jpegSize(jpeg), bitmap.bits(), bitmap.width(),
                      static_cast<int>(bitmap.bytesPerLine()), bitmap.height(), TJPF_BGRX, 0) != 0) {
        MX_TRACE("Failed to decompress jpeg data");
        return {};
    }
    return platform::Image(bitmap, 1.0, width > height ? platform::ImageOrientation::Right : platform::ImageOrientation::Up);
}

QSImageConverter::RgbBuffer QSImageConverter::imageUncompress(const QByteArray& bytes, int targetWidth, int targetHeight) {
    if (targetWidth <= 0 || targetHeight <= 0) {
        MX_TRACE_FAILED();
        return nullptr;
    }
    // Widening to size_t first keeps the product from overflowing an int. The nothrow form turns a
    // lack of memory into a null result.
    RgbBuffer out(new (std::nothrow) uint8_t[size_t(targetWidth) * targetHeight * 3]);
    PixelStorage scratch;
    if (!out || !imageUncompressInto(bytes, targetWidth, targetHeight, out.get(), scratch)) return nullptr;
    return out;
}

bool QSImageConverter::imageUncompressInto(const QByteArray& bytes, int targetWidth, int targetHeight, uint8_t* out,
                                           PixelStorage& scratch) {
    const QSize target(targetWidth, targetHeight);
    if (!out || target.isEmpty()) return false;
    TjHandle handle(tjInitDecompress());
    if (!handle) return false;
    const std::optional<DecodePlan> plan = planDecode(handle.get(), bytes, target);
    if (!plan) return uncompressOther(bytes, target, out);
    // The stored size equals the target here, so the decoder writes straight to `out` and
    // `scratch` stays untouched.
    if (plan->onlyTurned && plan->orientation == 1) return decodeStored(handle.get(), bytes, *plan, out);
    try {
        scratch.resize(size_t(plan->storedWidth) * plan->storedHeight * 3);
        if (!decodeStored(handle.get(), bytes, *plan, scratch.data())) return false;
        const cv::Mat stored(plan->storedHeight, plan->storedWidth, CV_8UC3, scratch.data());
        cv::Mat canvas(targetHeight, targetWidth, CV_8UC3, out);
        placeUpright(stored, plan->orientation, plan->rect, canvas);
    } catch (const std::exception& error) {  // cv::Exception, or no memory for the scratch
        MX_TRACE("%s", error.what());
        return false;
    }
    return true;
}

std::optional<QSImageConverter::UprightPixels> QSImageConverter::imageUncompressView(
    const QByteArray& bytes, int targetWidth, int targetHeight, PixelStorage& storage, PixelStorage& scratch) {
    const QSize target(targetWidth, targetHeight);
    if (target.isEmpty()) return std::nullopt;
    TjHandle handle(tjInitDecompress());
    if (!handle) return std::nullopt;
    const std::optional<DecodePlan> plan = planDecode(handle.get(), bytes, target);
    try {
        if (plan && plan->onlyTurned) {
            // Sized for the stored sides, which a quarter turn swaps against the target. The
            // returned origin points into `storage`, so the caller must not resize or free it
            // while reading.
            storage.resize(size_t(plan->storedWidth) * plan->storedHeight * 3);
            if (!decodeStored(handle.get(), bytes, *plan, storage.data())) return std::nullopt;
            const cv::Mat stored(plan->storedHeight, plan->storedWidth, CV_8UC3, storage.data());
            const MXAreaResampler::Source view = uprightView(stored, plan->orientation);
            return UprightPixels{view.origin, view.stepX, view.stepY};
        }
        // Reached when there is no plan, or when pixels must be scaled or cut. imageUncompressInto
        // then starts again from the bytes and writes a plain upright picture.
        storage.resize(size_t(targetWidth) * targetHeight * 3);
    } catch (const std::bad_alloc&) {
        MX_TRACE_FAILED();
        return std::nullopt;
    }
    if (!imageUncompressInto(bytes, targetWidth, targetHeight, storage.data(), scratch)) return std::nullopt;
    return UprightPixels{storage.data(), 3, long(targetWidth) * 3};
}

QByteArray QSImageConverter::imageCompress(const uint8_t* rgb, int width, int height) {
    if (!rgb || width <= 0 || height <= 0) return {};
    TjHandle handle(tjInitCompress());
    if (!handle) return {};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    QByteArray bytes;
    // Given a null output, the library allocates the buffer itself. It is released with tjFree on
    // success and failure alike, after the QByteArray has taken its own copy.
    if (tjCompress2(handle.get(), rgb, width, width * 3, height, TJPF_RGB, &output, &outputSize, TJSAMP_444, 100, 0) == 0) {
        bytes = QByteArray(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
    }
    tjFree(output);
    return bytes;
}

QByteArray QSImageConverter::imageResizeProportional(const QByteArray& bytes, int targetWidth) {
    MX_TRACE("start");
    QByteArray result;
    TjHandle handle(tjInitDecompress());
    int width = 0, height = 0;
    QSize upright;
    if (handle && readHeader(handle.get(), bytes, width, height)) {
        upright = MXExifOrientation::swapsSides(MXExifOrientation::read(bytes)) ? QSize(height, width) : QSize(width, height);
    } else if (!isJpeg(bytes)) {
        // A refused JPEG does not come here either; `upright` then stays invalid and the result
        // empty.
        QBuffer device;
        device.setData(bytes);
        QImageReader reader(&device);
        reader.setAutoTransform(true);
        upright = acceptedReaderSize(reader);
    }
    if (targetWidth > 0 && upright.width() > 0 && upright.height() > 0) {
        // 3000 x 4000 at width 600 gives height 800. A strip of 5000 x 10 at width 100 works out
        // at 0.2 and is raised to 1, because imageUncompress refuses a zero height.
        const int targetHeight = std::max(1, static_cast<int>(float(targetWidth) * float(upright.height()) / float(upright.width())));
        const RgbBuffer pixels = imageUncompress(bytes, targetWidth, targetHeight);
        if (pixels) result = imageCompress(pixels.get(), targetWidth, targetHeight);
    }
    MX_TRACE("end");
    return result;
}
