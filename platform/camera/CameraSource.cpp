/*
 * Keeps one camera choice for the process behind a mutex and turns it into a factory for capture
 * sessions. An automatic choice is first resolved to the system or the sample camera by asking
 * whether a system camera is present, and the resolved kind then selects the session class that
 * the returned lambda builds. A factory set for tests is returned ahead of all this.
 */
#include "platform/camera/CameraSource.h"

#include <mutex>

#include "platform/Trace.h"
#include "platform/camera/FolderCaptureSession.h"
#include "platform/camera/QtCaptureSession.h"
#include "platform/camera/SampleCaptureSession.h"

namespace platform {
namespace {

struct SourceState {
    std::mutex mutex;
    CameraChoice choice;
    CameraSource::Factory testFactory;
    std::function<bool()> systemCameraProbe;
};

SourceState& state() {
    static SourceState shared;
    return shared;
}

// The probe is copied out and run with the mutex released. The mutex is not recursive, so a probe
// that called back into CameraSource under the lock would deadlock.
bool systemCameraFound() {
    std::function<bool()> probe;
    {
        std::lock_guard lock(state().mutex);
        probe = state().systemCameraProbe;
    }
    return probe ? probe() : !QtCaptureSession::systemDevices().empty();
}

}  // namespace

void CameraSource::setChoice(const CameraChoice& choice) {
    std::lock_guard lock(state().mutex);
    state().choice = choice;
}

CameraChoice CameraSource::choice() {
    std::lock_guard lock(state().mutex);
    return state().choice;
}

bool CameraSource::chooseFromArguments(const QStringList& arguments, QString* error) {
    CameraChoice chosen;
    if (!CameraChoice::fromArguments(arguments, &chosen, error)) return false;
    setChoice(chosen);
    return true;
}

CameraChoice CameraSource::resolvedChoice() {
    CameraChoice resolved = choice();
    if (resolved.kind == CameraChoice::Kind::Automatic) {
        resolved.kind = systemCameraFound() ? CameraChoice::Kind::System : CameraChoice::Kind::Sample;
    } else if (resolved.kind == CameraChoice::Kind::System) {
        // Lets the media framework settle on this thread before a camera thread uses it.
        systemCameraFound();
    }
    return resolved;
}

CameraSource::Factory CameraSource::sessionFactory() {
    {
        std::lock_guard lock(state().mutex);
        if (state().testFactory) return state().testFactory;
    }
    const CameraChoice resolved = resolvedChoice();
    MX_TRACE("Camera: %s", resolved.kind == CameraChoice::Kind::System   ? "system"
                           : resolved.kind == CameraChoice::Kind::Folder ? qPrintable(resolved.folder)
                                                                         : "sample");
    switch (resolved.kind) {
        case CameraChoice::Kind::System:
            return [] { return std::make_unique<QtCaptureSession>(); };
        case CameraChoice::Kind::Folder:
            // The path is copied into the lambda, which outlives this call and the local choice.
            return [folder = resolved.folder] { return std::make_unique<FolderCaptureSession>(folder); };
        // Automatic does not arrive here, since resolvedChoice() has already replaced it; the
        // label keeps the switch complete.
        case CameraChoice::Kind::Automatic:
        case CameraChoice::Kind::Sample:
            break;
    }
    return [] { return std::make_unique<SampleCaptureSession>(); };
}

void CameraSource::setFactoryForTesting(Factory factory) {
    std::lock_guard lock(state().mutex);
    state().testFactory = std::move(factory);
}

void CameraSource::setSystemCameraProbeForTesting(std::function<bool()> probe) {
    std::lock_guard lock(state().mutex);
    state().systemCameraProbe = std::move(probe);
}

}  // namespace platform
