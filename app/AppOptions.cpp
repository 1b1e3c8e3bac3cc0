/*
 * Applies the device, camera and lookup choices in that order. They are static settings of the
 * classes concerned, so whatever was applied before a later option fails stays applied.
 */
#include "app/AppOptions.h"

#include "engine/filter/QSImageFilter.h"
#include "platform/CommandLineOption.h"
#include "platform/DeviceProfile.h"
#include "platform/camera/CameraSource.h"

namespace {

// "--lookup auto|processor|graphics": where the lookup-table filters run.
bool chooseLookupPath(const QStringList& arguments, QString* error) {
    using Path = engine::QSImageFilter::Path;
    // An absent option is a success and leaves the preferred path untouched; a given one must
    // match exactly, so "Graphics" is refused.
    const std::optional<QString> value = platform::CommandLineOption::value(arguments, "--lookup");
    if (!value) return true;
    if (*value == "auto") engine::QSImageFilter::setPreferredPath(Path::Automatic);
    else if (*value == "processor") engine::QSImageFilter::setPreferredPath(Path::Processor);
    else if (*value == "graphics") engine::QSImageFilter::setPreferredPath(Path::Graphics);
    else {
        if (error) *error = QString("--lookup: \"%1\" is none of auto, processor, graphics").arg(*value);
        return false;
    }
    return true;
}

}  // namespace

bool AppOptions::apply(const QStringList& arguments, QString* error) {
    // The chain stops at the first failure, so its message is not overwritten by a later option.
    return platform::DeviceProfile::chooseFromArguments(arguments, error) &&
           platform::CameraSource::chooseFromArguments(arguments, error) && chooseLookupPath(arguments, error);
}
