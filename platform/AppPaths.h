#pragma once

#include <QString>

namespace platform {

// The folders the application works in. Each can be set before first use (tests, options).
class AppPaths {
public:
    // The user's Documents folder of the application (default: data location + "/Documents",
    // or $MX_DOCUMENTS_DIR).
    static QString documents();
    static void setDocuments(const QString& path);

    // Bundled resources (default: $MX_RESOURCES_DIR, else the source tree's resources/).
    static QString resources();
    static void setResources(const QString& path);
    static QString resource(const QString& relativePath);

    // The photo library: a folder under the user's Pictures (default), or $MX_PHOTO_LIBRARY_DIR.
    static QString photoLibrary();
    static void setPhotoLibrary(const QString& path);
};

}  // namespace platform
