#pragma once

#include <QString>
#include <QStringList>

#include "platform/Image.h"

namespace platform {

// Images of the application's resources by name ("btn_check.png"), from resources/images/.
// "name@2x.png" is preferred on screens of scale 2 and gives an image of scale 2; an SVG of the
// same base name stands in for a missing bitmap. A missing image is a null Image, never a
// failure; the names asked for are kept for tests.
class BundleImages {
public:
    static Image named(const QString& name);
    static QStringList requestedNames();
    static void clearCache();
};

}  // namespace platform
