/*
 * Supplies the fallback default camera: the first of devices(), or none when empty.
 */
#include "platform/camera/CaptureSession.h"

namespace platform {

std::optional<CameraDeviceInfo> CaptureSession::defaultDevice() {
    const std::vector<CameraDeviceInfo> all = devices();
    if (all.empty()) return std::nullopt;
    return all.front();
}

}  // namespace platform
