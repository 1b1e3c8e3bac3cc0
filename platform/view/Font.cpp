/*
 * Maps a font name and a point size to a Qt font whose size comes out as one point per view unit
 * on whichever device it is used. Text is measured on a shared 72 dpi image, and drawing fonts are
 * rescaled by the target's own dpi so that both agree.
 */
#include "platform/view/Font.h"

#include <QImage>
#include <QPaintDevice>

#include "platform/view/FontTable.h"

namespace platform {

const QString Font::kSystemName = QStringLiteral("System");
const QString Font::kBoldSystemName = QStringLiteral("System-Bold");

namespace {
constexpr double kPointsPerInch = 72.0;
constexpr double kMetersPerInch = 0.0254;
}  // namespace

Font::Font(const QString& name, double pointSize) : name_(name), pointSize_(pointSize > 0 ? pointSize : 17) {}

QString Font::familyName() const { return FontTable::lookup(name_).family; }

const QPaintDevice* Font::measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 / 0.0254 is about 2834.6, rounded to 2835 dots per metre.
        const int dotsPerMeter = int(std::lround(kPointsPerInch / kMetersPerInch));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont Font::qfontFor(const QPaintDevice* device) const {
    const FontTable::Entry entry = FontTable::lookup(name_);
    QFont font(entry.family);
    font.setWeight(entry.weight);
    font.setStretch(entry.stretch);
    const double dpi = device ? device->logicalDpiY() : kPointsPerInch;
    // On a 96 dpi device a 16 point font is set to 12 points, which Qt renders as 12 * 96 / 72 =
    // 16 pixels.
    font.setPointSizeF(pointSize_ * kPointsPerInch / (dpi > 0 ? dpi : kPointsPerInch));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont Font::qfont() const { return qfontFor(measuringDevice()); }

QFontMetricsF Font::metrics() const { return QFontMetricsF(qfont(), measuringDevice()); }

}  // namespace platform
