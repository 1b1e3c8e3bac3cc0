/*
 * Resizes and crops pictures by painting them onto a fresh transparent canvas. Both operations
 * share drawInto, which checks the input and sets up the painter, and differ only in the drawing
 * step they pass.
 */
#include "engine/ImageUtil.h"

#include <QPainter>
#include <cmath>

#include "platform/Trace.h"

QImage ImageUtil::makeCanvas(const QSizeF& size) {
    // Sizes are rounded to the nearest pixel, so 10.4 gives 10, and 0.4 gives 0 and with it a null
    // canvas.
    const int width = static_cast<int>(std::lround(size.width()));
    const int height = static_cast<int>(std::lround(size.height()));
    if (width <= 0 || height <= 0) return QImage();
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

platform::Image ImageUtil::drawInto(const QSizeF& size, const platform::Image& image, QPainter::RenderHints hints,
                                    const std::function<void(QPainter&, const QImage&)>& draw) {
    QImage canvas = makeCanvas(size);
    if (image.isNull() || canvas.isNull()) {
        MX_TRACE_FAILED();
        return platform::Image();
    }
    QPainter painter(&canvas);
    painter.setRenderHints(hints | QPainter::SmoothPixmapTransform);
    draw(painter, image.uprightPixels());
    // Painting has to end before the canvas is handed on, since a QImage should not be shared
    // while a painter is active on it.
    painter.end();
    return platform::Image(canvas);
}

platform::Image ImageUtil::resizeImage(const platform::Image& image, const QRectF& rect) {
    // The rectangle's origin is kept: the picture is drawn where it says inside a canvas of its size.
    return drawInto(rect.size(), image, {}, [&](QPainter& painter, const QImage& pixels) { painter.drawImage(rect, pixels); });
}

platform::Image ImageUtil::cropToFrame(const QRectF& rect, const platform::Image& image) {
    return drawInto(rect.size(), image, QPainter::Antialiasing, [&](QPainter& painter, const QImage& pixels) {
        // The shift brings the rectangle's corner to the canvas origin: for a corner at (30, 20),
        // image pixel (30, 20) lands at (0, 0).
        painter.drawImage(QPointF(-rect.x(), -rect.y()), pixels);
    });
}
