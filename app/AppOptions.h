#pragma once

#include <QString>
#include <QStringList>

// The command line: "--device NAME" picks the device the window presents, "--camera
// sample|system|FOLDER" the camera the capture screens use (a real camera when one is found,
// the built-in sample camera otherwise, unless told), "--lookup auto|processor|graphics" where
// the lookup-table filters run (by default the graphics context decides).
class AppOptions {
public:
    // Applies the options; false with a message for a malformed line, an unknown device, a
    // camera folder that does not exist or an unknown lookup path.
    static bool apply(const QStringList& arguments, QString* error);
};
