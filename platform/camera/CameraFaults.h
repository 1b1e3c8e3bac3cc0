#pragma once

#include <QString>
#include <optional>
#include <set>
#include <utility>

#include "platform/camera/CameraSetting.h"

namespace platform {

// Failures the built-in cameras can be told to show, so that every failure road of a capture
// session can be walked without hardware.
struct CameraFaults {
    bool failInput = false;          // no camera input can be opened
    bool refusePhotoPreset = false;  // the session keeps its default quality
    bool failLock = false;           // the camera cannot be locked for configuration
    bool noConnection = false;       // the still output has no video connection
    bool noPointOfInterest = false;  // neither focus nor exposure takes a point
    std::optional<QString> captureError;  // every capture fails with this message
    std::set<std::pair<CameraSetting, int>> unsupportedModes;
};

}  // namespace platform
