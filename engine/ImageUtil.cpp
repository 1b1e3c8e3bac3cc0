#include "engine/ImageUtil.h"

#include <QPainter>
#include <cmath>

#include "platform/Trace.h"

QImage ImageUtil::makeCanvas(const QSizeF& size) {
    const int width = static_cast<int>(std::lround(size.width()));
    const int height = static_cast<int>(std::lround(size.height()));
    if (width <= 0 || height <= 0) return QImage();
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

platform::Image ImageUtil::resizeImage(const platform::Image& image, const QRectF& rect) {
    QImage canvas = makeCanvas(rect.size());
    if (image.isNull() || canvas.isNull()) {
        MX_TRACE_FAILED();
        return platform::Image();
    }
    // The rectangle's origin is kept: the picture is drawn where it says inside a canvas of its size.
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, image.uprightPixels());
    painter.end();
    return platform::Image(canvas);
}

platform::Image ImageUtil::cropToFrame(const QRectF& rect, const platform::Image& image) {
    QImage canvas = makeCanvas(rect.size());
    if (image.isNull() || canvas.isNull()) {
        MX_TRACE_FAILED();
        return platform::Image();
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(-rect.x(), -rect.y()), image.uprightPixels());
    painter.end();
    return platform::Image(canvas);
}
