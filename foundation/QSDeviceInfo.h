#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>

#include "platform/DeviceProfile.h"

// Device facts that change layouts and sizes, read from the device profile of the process.
class QSDeviceInfo {
public:
    static QSDeviceInfo& sharedInstance();

    explicit QSDeviceInfo(const platform::DeviceProfile& profile);

    QRectF getWinFrame() const;
    QSizeF getWinSize() const { return getWinFrame().size(); }
    // Pixel size of a full still photo, portrait; 0 x 0 for a model without a usable camera.
    QSizeF getCameraResolution() const;

    static bool isPad();
    static bool checkIsPad();
    static bool isRetina();
    static bool isIphone5();
    static QString getSystemVersion();
    static std::uint64_t getRAMSize();

    static QSizeF cameraResolutionForModel(const QString& modelString);
    // Tests that switch profiles forget the process-wide tablet answer.
    static void resetTabletAnswerForTesting();

private:
    QSDeviceInfo() = default;

    // The shared instance reads the process's profile each time (tests switch it).
    bool followsCurrentProfile_ = false;
    QRectF winFrame_;
    QSizeF photoSize_;
};
