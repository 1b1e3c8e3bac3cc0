/*
 * Lists the photos of a folder, decodes them whole or as thumbnails, and saves new pictures as
 * JPEG files. Listing uses the folder of the instance; loading and saving are static, so a save
 * goes to the app's own library whichever folder an instance shows. Both loaders check the stored
 * size before they decode pixels. Failures come back as a null image or an error text.
 */
#include "platform/photos/PhotoLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <thread>
#include <QImageReader>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/JpegCodec.h"
#include "platform/PictureBounds.h"
#include "platform/Trace.h"

namespace platform {

namespace {

bool isPhotoSuffix(const QString& suffix) {
    static const QStringList kSuffixes = {"jpg", "jpeg", "png", "bmp", "gif", "webp", "tif", "tiff"};
    return kSuffixes.contains(suffix.toLower());
}

// QImageReader ignores the orientation tag unless told otherwise, and it refuses an image that
// would need more memory than the limit. Both loaders go through here so that they agree on this.
void capReader(QImageReader& reader) {
    reader.setAutoTransform(true);
    reader.setAllocationLimit(PhotoLibrary::kAllocationLimitMegabytes);
}

std::mutex& namingMutex() {
    static std::mutex mutex;
    return mutex;
}

// A name no earlier picture holds, so a save never replaces one.
QString freshPath(const QDir& folder) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // The stamp is exact only to the second, so the number tells apart pictures saved within the
    // same one: with _1 and _2 present, the next gets _3.
    for (int n = 1;; ++n) {
        const QString path = folder.filePath(QStringLiteral("Multiplo_%1_%2.jpg").arg(stamp).arg(n));
        if (!QFileInfo::exists(path)) return path;
    }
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
    // The size is asked for before read, so a photo out of bounds is turned away before its pixels
    // are decoded.
    if (!PictureBounds::accepts(reader.size())) {
        MX_TRACE("photo of %d x %d refused", reader.size().width(), reader.size().height());
        return Image();
    }
    const QImage pixels = reader.read();
    if (pixels.isNull() || pixels.width() <= 0 || pixels.height() <= 0) {
        MX_TRACE("cannot read photo: %s", qPrintable(reader.errorString()));
        return Image();
    }
    return Image(pixels);
}

// Scaling by expanding makes the result cover the box instead of lying inside it: a 4000 x 3000
// photo for a box of 154 x 154 is read at 205 x 154, and the overhang is left for the cell to
// clip.
Image PhotoLibrary::loadThumbnail(const QString& path, const QSize& box) {
    QImageReader reader(path);
    capReader(reader);
    const QSize full = reader.size();
    // The scaled size follows the stored one: a header of 1 x 65500 would ask for gigabytes.
    if (!PictureBounds::accepts(full)) return Image();
    // The stored size is before the orientation tag; either way the thumbnail fits the box.
    reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatioByExpanding));
    const QImage pixels = reader.read();
    if (pixels.isNull()) return Image();
    return Image(pixels);
}

QString PhotoLibrary::saveNow(const Image& picture, QString* savedPath) {
    if (picture.isNull()) return QStringLiteral("There is no picture to save");
    const QByteArray bytes = JpegCodec::encode(picture.uprightPixels(), kJpegQuality);
    if (bytes.isEmpty()) return QStringLiteral("The picture does not encode");
    // Held from choosing the name until the file is written; two saves in the same second could
    // otherwise find the same number free. Encoding is done before, so saves do not wait for each
    // other's compression.
    std::lock_guard<std::mutex> lock(namingMutex());
    const QDir folder(AppPaths::photoLibrary());
    if (!QDir().mkpath(folder.path())) return QStringLiteral("The picture folder cannot be made");
    const QString path = freshPath(folder);
    // Written as every file of ours is, so that what a crash leaves is known for a leftover.
    QString error;
    if (!AtomicFile::write(path, bytes, &error)) {
        MX_TRACE_FAILED();
        return QStringLiteral("The picture could not be written: %1").arg(error);
    }
    // Set only on success; after an error the caller's string is unchanged.
    if (savedPath) *savedPath = path;
    return QString();
}

void PhotoLibrary::save(const Image& picture, Completion completion) {
    // The thread is detached and can outlive the call, so it captures its own picture and
    // completion instead of references.
    std::thread([picture, completion = std::move(completion)] {
        const QString error = saveNow(picture);
        if (completion) completion(error);
    }).detach();
}

}  // namespace platform
