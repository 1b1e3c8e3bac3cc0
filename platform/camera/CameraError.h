#pragma once

#include <QString>

namespace platform {

// Why a still capture delivered no picture.
struct CameraError {
    enum Code {
        NoSession = 1,     // no camera could be opened
        NoConnection = 2,  // the still output has no video connection
        NotReady = 3,      // the session is not running or the camera is busy
        CaptureFailed = 4, // the camera reported an error
        EncodeFailed = 5,  // the picture could not be turned into JPEG bytes
    };
    Code code = CaptureFailed;
    QString message;
};

}  // namespace platform
