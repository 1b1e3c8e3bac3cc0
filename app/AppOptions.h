#pragma once

#include <QString>
#include <QStringList>

// The command line: "--device NAME" picks the device the window presents, "--camera
// sample|system|FOLDER" the camera the capture screens use (the bundled sample scene unless
// told otherwise). The camera choice is kept on the application object as "cameraSource", where
// every layer can read it.
class AppOptions {
public:
    static constexpr const char* kCameraSourceProperty = "cameraSource";

    // Applies the options; false with a message for a malformed line or an unknown device.
    static bool apply(const QStringList& arguments, QString* error);
    // The camera named on the line ("sample" when none); empty when --camera has no value.
    static QString cameraSource(const QStringList& arguments, bool* valid);
};
