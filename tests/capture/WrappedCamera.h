#pragma once

#include <memory>
#include <utility>

#include "capture/QSCameraUtil.h"
#include "platform/camera/CameraFaults.h"

// The camera arguments of QSCameraUtil.
constexpr int kBackCamera = 1;
constexpr int kFrontCamera = 0;

// A camera wrapper over a session the test makes, with the session kept at hand for looking
// at what the wrapper did to it. Faults given here are in place when the camera opens.
template <typename Session>
struct WrappedCamera {
    Session* session = nullptr;
    std::unique_ptr<QSCameraUtil> util;
};

template <typename Session, typename... Arguments>
WrappedCamera<Session> wrapCamera(int camera, const platform::CameraFaults& faults, Arguments... arguments) {
    WrappedCamera<Session> wrapped;
    Session** slot = &wrapped.session;
    wrapped.util = std::make_unique<QSCameraUtil>(camera, [slot, faults, arguments...] {
        auto session = std::make_unique<Session>(arguments...);
        session->setFaults(faults);
        *slot = session.get();
        return session;
    });
    return wrapped;
}
