/*
 * Turns the command line into a camera choice, built in a local value that reaches the caller only
 * on success.
 */
#include "platform/camera/CameraChoice.h"

#include "platform/CommandLineOption.h"

#include <QFileInfo>
#include <optional>

namespace platform {
namespace {

const QString kOption = "--camera";

}  // namespace

bool CameraChoice::fromArguments(const QStringList& arguments, CameraChoice* choice, QString* error) {
    const std::optional<QString> value = CommandLineOption::value(arguments, kOption);
    CameraChoice chosen;
    if (!value) {
        chosen.kind = Kind::Automatic;
    } else if (value->isEmpty()) {
        if (error) *error = "--camera needs a value: sample, system or a folder of JPEG files";
        return false;
    } else if (*value == "sample") {
        // The two fixed words are tested before folders, so a folder named sample has to be given
        // as ./sample.
        chosen.kind = Kind::Sample;
    } else if (*value == "system") {
        chosen.kind = Kind::System;
    } else if (QFileInfo(*value).isDir()) {
        chosen.kind = Kind::Folder;
        // Made absolute, so that a later change of the working directory does not matter.
        chosen.folder = QFileInfo(*value).absoluteFilePath();
    } else {
        if (error) *error = QString("--camera: no folder \"%1\" (use sample, system or a folder)").arg(*value);
        return false;
    }
    if (choice) *choice = chosen;
    return true;
}

}  // namespace platform
