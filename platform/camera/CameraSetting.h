#pragma once

namespace platform {

// The adjustable settings of a camera. Modes keep the capture framework's values:
// focus, exposure and white balance 0 locked, 1 once, 2 continuous; flash and torch 0 off,
// 1 on, 2 auto.
enum class CameraSetting { Focus, Exposure, WhiteBalance, Flash, Torch };

namespace CameraMode {
constexpr int Locked = 0;
constexpr int Once = 1;
constexpr int Continuous = 2;
constexpr int Off = 0;
constexpr int On = 1;
constexpr int Auto = 2;
}  // namespace CameraMode

}  // namespace platform
