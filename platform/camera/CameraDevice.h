#pragma once

#include <QString>

namespace platform {

// Where a camera faces, with the values the capture framework uses.
enum class CameraPosition { Unspecified = 0, Back = 1, Front = 2 };

// One camera a capture session can open.
struct CameraDeviceInfo {
    QString id;
    QString description;
    CameraPosition position = CameraPosition::Unspecified;
    bool hasFlash = false;
    bool hasTorch = false;

    bool operator==(const CameraDeviceInfo& other) const { return id == other.id; }
};

}  // namespace platform
