#pragma once

#include <QString>
#include <QStringList>

#include "platform/Image.h"

namespace platform {

// Images of the application's resources by name ("btn_check.png"), from resources/images/.
// "name@2x.png" is preferred on screens of scale 2 and gives an image of scale 2; an SVG of the
// same base name stands in for a missing bitmap. A missing image is a null Image, never a
// failure; the names asked for are kept for tests.
//
// Decoded images are kept for the next request up to a budget of pixel bytes; past it the least
// recently asked for goes first (what a screen still shows stays alive in its view).
class BundleImages {
public:
    static constexpr qint64 kDefaultCacheBytes = 4 * 1024 * 1024;

    static Image named(const QString& name);
    static QStringList requestedNames();
    static void clearCache();

    // The pixel bytes the cache holds now, and its budget.
    static qint64 cachedBytes();
    static qint64 cacheLimit();
    static void setCacheLimit(qint64 bytes);
};

}  // namespace platform
