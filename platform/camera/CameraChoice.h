#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Which camera the application shoots with: a real camera when one is found (automatic),
// the built-in sample camera, the system's camera only, or a folder of the user's JPEG files.
struct CameraChoice {
    enum class Kind { Automatic, Sample, System, Folder };

    Kind kind = Kind::Automatic;
    QString folder;  // Folder only

    // Reads "--camera sample|system|FOLDER" (or "--camera=VALUE"); automatic without the
    // option. False, with the reason, for a missing value or a folder that does not exist.
    static bool fromArguments(const QStringList& arguments, CameraChoice* choice, QString* error = nullptr);
};

}  // namespace platform
