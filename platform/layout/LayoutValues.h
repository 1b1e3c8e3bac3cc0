#pragma once

#include <QColor>
#include <QJsonValue>
#include <QRectF>
#include <optional>

#include "platform/view/Font.h"
#include "platform/view/ImageView.h"

namespace platform {

// Reading the values of interface files: rectangles and sizes as arrays of numbers, colours as
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1, fonts as ["name", size].
class LayoutValues {
public:
    static std::optional<QRectF> rect(const QJsonValue& value);
    static std::optional<QSizeF> size(const QJsonValue& value);
    static std::optional<QPointF> point(const QJsonValue& value);
    static std::optional<QColor> color(const QJsonValue& value);
    static std::optional<Font> font(const QJsonValue& value);
    static Qt::Alignment alignment(const QString& name);
    static ContentMode contentMode(const QString& name);
    static unsigned controlEvents(const QString& name);
};

}  // namespace platform
