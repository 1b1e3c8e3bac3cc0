#include "platform/photos/PhotoLibrary.h"

#include <QDir>
#include <QImageReader>

#include "platform/AppPaths.h"
#include "platform/Trace.h"

namespace platform {

namespace {

bool isPhotoSuffix(const QString& suffix) {
    static const QStringList kSuffixes = {"jpg", "jpeg", "png", "bmp", "gif", "webp", "tif", "tiff"};
    return kSuffixes.contains(suffix.toLower());
}

void capReader(QImageReader& reader) {
    reader.setAutoTransform(true);
    reader.setAllocationLimit(PhotoLibrary::kAllocationLimitMegabytes);
}

}  // namespace

PhotoLibrary::PhotoLibrary(QString folder) : folder_(folder.isEmpty() ? AppPaths::photoLibrary() : std::move(folder)) {}

QStringList PhotoLibrary::photoPaths() const {
    QStringList paths;
    const QFileInfoList entries = QDir(folder_).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (isPhotoSuffix(entry.suffix())) paths << entry.absoluteFilePath();
    return paths;
}

Image PhotoLibrary::loadPhoto(const QString& path) {
    QImageReader reader(path);
    capReader(reader);
    const QImage pixels = reader.read();
    if (pixels.isNull() || pixels.width() <= 0 || pixels.height() <= 0) {
        MX_TRACE("cannot read photo: %s", qPrintable(reader.errorString()));
        return Image();
    }
    return Image(pixels);
}

Image PhotoLibrary::loadThumbnail(const QString& path, const QSize& box) {
    QImageReader reader(path);
    capReader(reader);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        // The stored size is before the orientation tag; either way the thumbnail fits the box.
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatioByExpanding));
    }
    const QImage pixels = reader.read();
    if (pixels.isNull()) return Image();
    return Image(pixels);
}

}  // namespace platform
