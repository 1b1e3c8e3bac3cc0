#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "platform/camera/CameraChoice.h"

namespace platform {

class CaptureSession;

// The camera of this process. The application reads the choice from its command line once;
// every camera wrapper made afterwards asks here for a session.
class CameraSource {
public:
    using Factory = std::function<std::unique_ptr<CaptureSession>()>;

    static void setChoice(const CameraChoice& choice);
    static CameraChoice choice();
    // Reads "--camera ..." from the arguments and makes it the choice; false, with the
    // reason, for a bad option (the choice is then unchanged).
    static bool chooseFromArguments(const QStringList& arguments, QString* error = nullptr);

    // What the choice comes to now: an automatic choice is the system camera when one is
    // found, the sample camera otherwise. Call on the main thread.
    static CameraChoice resolvedChoice();
    // Makes sessions of the resolved choice. Resolve on the main thread; the factory itself
    // runs on a camera thread.
    static Factory sessionFactory();

    // Tests: sessions come from this factory until an empty one is set.
    static void setFactoryForTesting(Factory factory);
    // Tests: whether a system camera is found, in place of asking the system.
    static void setSystemCameraProbeForTesting(std::function<bool()> probe);
};

}  // namespace platform
