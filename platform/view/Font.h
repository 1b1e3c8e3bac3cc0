#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPaintDevice;

namespace platform {

// A font as the code names it ("DINEngschriftStd", "AppleSDGothicNeo-Bold", the system font)
// at a size in points. The name asked for is kept; drawing uses the installed family that
// FontTable maps it to. One point is one unit of view coordinates whatever the paint device.
class Font {
public:
    static const QString kSystemName;      // "System"
    static const QString kBoldSystemName;  // "System-Bold"

    explicit Font(const QString& name = kSystemName, double pointSize = 17);
    static Font systemFont(double pointSize) { return Font(kSystemName, pointSize); }
    static Font boldSystemFont(double pointSize) { return Font(kBoldSystemName, pointSize); }

    QString name() const { return name_; }
    double pointSize() const { return pointSize_; }
    Font withSize(double pointSize) const { return Font(name_, pointSize); }
    QString familyName() const;

    // The Qt font for measuring (a 72 dpi device: one point per pixel).
    QFont qfont() const;
    // The Qt font for drawing on a device, so that it keeps one point per unit there.
    QFont qfontFor(const QPaintDevice* device) const;
    QFontMetricsF metrics() const;
    // The device that measurements are made on.
    static const QPaintDevice* measuringDevice();

    bool operator==(const Font& other) const { return name_ == other.name_ && pointSize_ == other.pointSize_; }

private:
    QString name_;
    double pointSize_;
};

}  // namespace platform
