#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Image.h"

namespace platform {

// The photos of one folder (the user's photo library by default): the image files directly in
// it, by name. Photos are outside input: decoding is capped so that a huge or broken file gives
// a null image instead of exhausting memory. Saved pictures become numbered JPEG files in the
// user's library (AppPaths::photoLibrary()).
class PhotoLibrary {
public:
    static constexpr int kAllocationLimitMegabytes = 512;

    explicit PhotoLibrary(QString folder = QString());

    QString folder() const { return folder_; }
    QStringList photoPaths() const;
    // Upright (orientation tag applied), or null when the file cannot be decoded.
    static Image loadPhoto(const QString& path);
    // Decoded straight at a size that fits the box, for the grid.
    static Image loadThumbnail(const QString& path, const QSize& box);

    using Completion = std::function<void(const QString& error)>;  // empty error: saved
    // Saves on a thread of its own; the completion comes from there.
    static void save(const Image& picture, Completion completion);
    // The body of a save, on the calling thread; returns the error or nothing.
    static QString saveNow(const Image& picture, QString* savedPath = nullptr);
    static constexpr float kJpegQuality = 0.95f;

private:
    QString folder_;
};

}  // namespace platform
