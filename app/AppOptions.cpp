#include "app/AppOptions.h"

#include "platform/DeviceProfile.h"
#include "platform/camera/CameraSource.h"

bool AppOptions::apply(const QStringList& arguments, QString* error) {
    return platform::DeviceProfile::chooseFromArguments(arguments, error) &&
           platform::CameraSource::chooseFromArguments(arguments, error);
}
