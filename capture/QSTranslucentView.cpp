/*
 * Redraws a small, blurred copy of the photo on a timer and shows it through a mask that leaves
 * the crop frame open. The setters just store the photo, its centre and its zoom and turn; the
 * next tick picks them up in updateView, which draws the small picture, blurs it, enlarges it and
 * hands it to the image view. Positions arrive in points of this view and are divided by the
 * render divisor when drawn.
 */
#include "capture/QSTranslucentView.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/Trace.h"
#include "platform/view/ImageView.h"

namespace {

// Angle of a 2-D transform, as the photo view's turn is read everywhere in the import.
double angleOf(const QTransform& transform, double scale) {
    // A zero scale has no direction, and dividing by it would give no usable angle.
    if (scale <= 0) return 0;
    // For a turn m11 is scale times cosine and m12 scale times sine. The arc cosine covers 0 to
    // 180 degrees and the sign of m12 picks the side: scale 2 turned by -30 degrees has m11 = 1.73
    // and m12 = -1, which gives 30 and then -30. The clamp keeps a rounding error just above 1
    // from producing NaN.
    const double angle = std::acos(std::clamp(transform.m11() / scale, -1.0, 1.0));
    return transform.m12() < 0 ? -angle : angle;
}

// A path tracing the rectangle from its top-left corner down, along the bottom, up and back.
void addRectDownFirst(QPainterPath& path, const QRectF& rect) {
    path.moveTo(rect.topLeft());
    path.lineTo(rect.bottomLeft());
    path.lineTo(rect.bottomRight());
    path.lineTo(rect.topRight());
    path.closeSubpath();
}

}  // namespace

QSTranslucentView::QSTranslucentView(const QRectF& frame, const QRectF& cropRect)
    : platform::View(frame), _rectCrop(cropRect) {
    initialize();
}

// The timer's callback holds a bare pointer to this view, so it is stopped before the members go.
QSTranslucentView::~QSTranslucentView() { _updateTimer.stop(); }

void QSTranslucentView::initialize() {
    setUserInteractionEnabled(false);
    setBackgroundColor(Qt::transparent);
    _imageView = new platform::ImageView(bounds());
    _imageView->setMaskPath(getLayerWithHole());
    addSubview(_imageView);
    // The sizes are cut to whole pixels: a width of 375 points gives 23 pixels to render and 250
    // to show.
    _renderWidth = int(bounds().width() / kRenderDivisor);
    _renderHeight = int(bounds().height() / kRenderDivisor);
    _outputWidth = int(bounds().width() / kOutputDivisor);
    _outputHeight = int(bounds().height() / kOutputDivisor);
    _renderImage = QImage();
    _center = bounds().center();
    _scale = 1;
    _angle = 0;
    // Started last, when the sizes, the image view and the placement that a refresh reads are set.
    _updateTimer.start(kRefreshInterval, [this] { updateView(); });
}

QPainterPath QSTranslucentView::getLayerWithHole() const {
    // Bounds, not frame: the mask lives in the image view's own coordinates.
    QPainterPath path;
    // Both rectangles run in the same direction, so a winding fill would count 2 inside the crop
    // frame and fill it as well. Odd-even counting leaves it open.
    path.setFillRule(Qt::OddEvenFill);
    addRectDownFirst(path, bounds());
    addRectDownFirst(path, _rectCrop);
    return path;
}

void QSTranslucentView::setImage(const platform::Image& image) { setImage(image, image.size()); }

void QSTranslucentView::setImage(const platform::Image& image, const QSizeF& size) {
    const int width = int(size.width() / kRenderDivisor);
    const int height = int(size.height() / kRenderDivisor);
    // A side below 16 points would shrink to zero pixels and is refused like a null image. The old
    // photo is dropped, and the surround turns plain white.
    if (image.isNull() || width <= 0 || height <= 0) {
        MX_TRACE_FAILED();
        _renderImage = QImage();
        return;
    }
    QImage render(width, height, QImage::Format_ARGB32_Premultiplied);
    render.fill(Qt::transparent);
    QPainter painter(&render);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), image.uprightPixels());
    painter.end();
    _renderImage = render;
}

void QSTranslucentView::moveImage(const QPointF& center) { _center = center; }

void QSTranslucentView::transformIamge(const QTransform& transform) {
    _scale = std::hypot(transform.m11(), transform.m12());
    _angle = angleOf(transform, _scale);
}

void QSTranslucentView::updateView() {
    // Skipping instead of waiting keeps slow refreshes from queueing up behind one another.
    std::unique_lock<std::mutex> lock(_updateLock, std::try_to_lock);
    if (!lock.owns_lock()) return;
    if (_renderWidth <= 0 || _renderHeight <= 0 || _outputWidth <= 0 || _outputHeight <= 0) return;
    const QImage shown = blurAndScale(drawRenderPicture());
    // After a failed blur the previous picture stays on screen.
    if (!shown.isNull()) _imageView->setImage(platform::Image(shown));
}

QImage QSTranslucentView::drawRenderPicture() const {
    QImage render(_renderWidth, _renderHeight, QImage::Format_ARGB32_Premultiplied);
    // Where the photo does not reach, the surround is white and opaque.
    render.fill(Qt::white);
    if (_renderImage.isNull()) return render;
    QPainter painter(&render);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = _center / kRenderDivisor;
    // The painter applies these steps to the photo from last to first: centre to the origin, turn,
    // and back. The photo so turns about its own centre and not about the picture's corner. A
    // centre of (384, 512) lies at (24, 32) here.
    painter.translate(centre);
    painter.rotate(qRadiansToDegrees(_angle));
    painter.translate(-centre);
    // The stored photo is already at 1/16 size, so the zoom is the one factor left to apply.
    const QSizeF drawn(_renderImage.width() * _scale, _renderImage.height() * _scale);
    painter.drawImage(QRectF(centre - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), _renderImage);
    return render;
}

QImage QSTranslucentView::blurAndScale(const QImage& render) const {
    try {
        // Wraps the pixels of render without copying them, so render has to outlive this matrix.
        // The cast is needed for the constructor; the filter reads from it and writes to a
        // separate matrix.
        const cv::Mat source(render.height(), render.width(), CV_8UC4, const_cast<uchar*>(render.constBits()),
                             size_t(render.bytesPerLine()));
        // A 5 x 5 tent: the separable kernel 1 2 3 2 1 (over 9) on each axis, edges extended.
        const cv::Mat tent = (cv::Mat_<float>(1, 5) << 1, 2, 3, 2, 1) / 9.0f;
        cv::Mat blurred;
        cv::sepFilter2D(source, blurred, -1, tent, tent, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        QImage output(_outputWidth, _outputHeight, QImage::Format_ARGB32_Premultiplied);
        // A view onto the output's own memory. Its size and type match what resize produces, so
        // the result lands in the output; with a mismatch OpenCV would allocate another buffer and
        // leave the output unfilled.
        cv::Mat scaled(output.height(), output.width(), CV_8UC4, output.bits(), size_t(output.bytesPerLine()));
        cv::resize(blurred, scaled, scaled.size(), 0, 0, cv::INTER_CUBIC);
        return output;
    } catch (const cv::Exception& error) {
        MX_TRACE("blur failed: %s", error.what());
        return QImage();
    }
}

void QSTranslucentView::stopUpdate() { _updateTimer.stop(); }
