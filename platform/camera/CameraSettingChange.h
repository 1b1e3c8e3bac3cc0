#pragma once

#include <QPointF>
#include <optional>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraSetting.h"

namespace platform {

// One setting the built-in cameras applied: a mode or a point of interest, on the camera at
// that position.
struct CameraSettingChange {
    CameraSetting setting = CameraSetting::Focus;
    std::optional<int> mode;
    std::optional<QPointF> point;
    CameraPosition position = CameraPosition::Unspecified;

    bool operator==(const CameraSettingChange& other) const {
        return setting == other.setting && mode == other.mode && point == other.point &&
               position == other.position;
    }
};

}  // namespace platform
