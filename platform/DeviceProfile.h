#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace platform {

enum class Idiom { Phone, Pad };

// The device the application presents itself as: screen size in points, scale, idiom and the
// facts a phone would report. Fixed for the process once the application reads it; tests set
// the one they need before building anything that reads it.
struct DeviceProfile {
    QString name;
    Idiom idiom = Idiom::Phone;
    double screenWidth = 320;   // points
    double screenHeight = 568;  // points
    double scale = 2.0;         // pixels per point
    QString modelString;        // hardware model, e.g. "iPhone5,2"
    std::uint64_t memoryBytes = 0;
    QString systemVersion;

    QRectF screenBounds() const { return QRectF(0, 0, screenWidth, screenHeight); }

    static const std::vector<DeviceProfile>& builtIn();
    static const DeviceProfile* named(const QString& name);
    static const DeviceProfile& defaultProfile();

    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& profile);
    // Picks the profile from "--device NAME" (or "--device=NAME"); false for an unknown name.
    static bool chooseFromArguments(const QStringList& arguments, QString* error = nullptr);
};

}  // namespace platform
