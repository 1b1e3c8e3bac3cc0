/*
 * Turns JSON values and names into geometry, colours, fonts and enum values. The array readers for
 * geometry and colours share one helper that checks length and element types, so they can index
 * its result directly. A malformed JSON value gives nullopt and leaves the fallback to the caller,
 * whereas the three name lookups cannot report failure and return a default for an unknown name.
 */
#include "platform/layout/LayoutValues.h"

#include <QJsonArray>

#include "platform/view/Control.h"

namespace platform {

namespace {
// All or nothing: the list comes back only if the array has exactly count elements and each is a
// JSON number, so [1, 2, "3"] fails for a count of 3. The fixed indexes in the callers rely on
// this.
std::optional<std::vector<double>> numbers(const QJsonValue& value, int count) {
    if (!value.isArray()) return std::nullopt;
    const QJsonArray array = value.toArray();
    if (array.size() != count) return std::nullopt;
    std::vector<double> list;
    for (const QJsonValue& item : array) {
        if (!item.isDouble()) return std::nullopt;
        list.push_back(item.toDouble());
    }
    return list;
}
}  // namespace

std::optional<QRectF> LayoutValues::rect(const QJsonValue& value) {
    auto n = numbers(value, 4);
    if (!n) return std::nullopt;
    return QRectF((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<QSizeF> LayoutValues::size(const QJsonValue& value) {
    auto n = numbers(value, 2);
    if (!n) return std::nullopt;
    return QSizeF((*n)[0], (*n)[1]);
}

std::optional<QPointF> LayoutValues::point(const QJsonValue& value) {
    auto n = numbers(value, 2);
    if (!n) return std::nullopt;
    return QPointF((*n)[0], (*n)[1]);
}

std::optional<QColor> LayoutValues::color(const QJsonValue& value) {
    if (auto n = numbers(value, 4)) return QColor::fromRgbF(float((*n)[0]), float((*n)[1]), float((*n)[2]), float((*n)[3]));
    // An array that failed the check above is not a string either, so it ends here as nullopt.
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    if (!text.startsWith('#')) {
        QColor named(text);
        return named.isValid() ? std::optional<QColor>(named) : std::nullopt;
    }
    bool ok = false;
    // Decoded by hand because QColor reads nine-character text as #AARRGGBB, while here alpha
    // comes last. For "#FF800040" the shifts give red 255, green 128, blue 0 and alpha 64. The
    // lengths 7 and 9 tested below include the #.
    const uint digits = text.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    if (text.length() == 7) return QColor((digits >> 16) & 0xff, (digits >> 8) & 0xff, digits & 0xff);
    if (text.length() == 9) {
        return QColor((digits >> 24) & 0xff, (digits >> 16) & 0xff, (digits >> 8) & 0xff, digits & 0xff);
    }
    return std::nullopt;
}

std::optional<Font> LayoutValues::font(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    const QJsonArray array = value.toArray();
    if (array.size() != 2 || !array[0].isString() || !array[1].isDouble()) return std::nullopt;
    return Font(array[0].toString(), array[1].toDouble());
}

Qt::Alignment LayoutValues::alignment(const QString& name) {
    if (name == "center") return Qt::AlignHCenter;
    if (name == "right") return Qt::AlignRight;
    return Qt::AlignLeft;
}

ContentMode LayoutValues::contentMode(const QString& name) {
    static const std::pair<const char*, ContentMode> kModes[] = {
        {"scaleToFill", ContentMode::ScaleToFill}, {"aspectFit", ContentMode::AspectFit},
        {"aspectFill", ContentMode::AspectFill},   {"center", ContentMode::Center},
        {"top", ContentMode::Top},                 {"bottom", ContentMode::Bottom},
        {"left", ContentMode::Left},               {"right", ContentMode::Right},
        {"topLeft", ContentMode::TopLeft},         {"topRight", ContentMode::TopRight},
        {"bottomLeft", ContentMode::BottomLeft},   {"bottomRight", ContentMode::BottomRight},
    };
    for (const auto& [text, mode] : kModes) {
        if (name == QLatin1String(text)) return mode;
    }
    // Unknown names, including ones that differ only in case, scale to fill.
    return ContentMode::ScaleToFill;
}

unsigned LayoutValues::controlEvents(const QString& name) {
    static const std::pair<const char*, unsigned> kEvents[] = {
        {"touchDown", TouchDown},           {"touchDownRepeat", TouchDownRepeat},
        {"touchDragInside", TouchDragInside}, {"touchDragOutside", TouchDragOutside},
        {"touchDragEnter", TouchDragEnter}, {"touchDragExit", TouchDragExit},
        {"touchUpInside", TouchUpInside},   {"touchUpOutside", TouchUpOutside},
        {"touchCancel", TouchCancel},       {"valueChanged", ValueChanged},
    };
    for (const auto& [text, events] : kEvents) {
        if (name == QLatin1String(text)) return events;
    }
    // Zero has no event bit set, so an unknown name selects no control event.
    return 0;
}

}  // namespace platform
