/*
 * Serves a folder's JPEG files as camera frames. The constructor lists the names once, so files
 * added later are not seen, while the bytes are read from disk again at each request. The preview
 * decodes the same bytes a capture would return, so a file refused as a still gives no preview
 * either.
 */
#include "platform/camera/FolderCaptureSession.h"

#include <QDir>
#include <QFile>

#include "platform/PictureBounds.h"
#include "platform/Trace.h"
#include "platform/camera/JpegOrientation.h"

namespace platform {

FolderCaptureSession::FolderCaptureSession(const QString& folder) : folder_(folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.jpg", "*.jpeg"}, QDir::Files, QDir::Name)) {
        files_.append(dir.filePath(name));
    }
    if (files_.isEmpty()) MX_TRACE("No JPEG files in %s", qPrintable(folder));
}

std::vector<CameraDeviceInfo> FolderCaptureSession::frameDevices() const {
    return {CameraDeviceInfo{"folder:" + folder_, "Folder camera " + folder_, CameraPosition::Back}};
}

QByteArray FolderCaptureSession::stillFrame(int index) {
    // Empty bytes, here and below, make captureStill() report EncodeFailed and move on to the next
    // file.
    if (index < 0 || index >= files_.size()) return {};
    QFile file(files_[index]);
    if (!file.open(QIODevice::ReadOnly)) {
        MX_TRACE("Cannot read %s", qPrintable(files_[index]));
        return {};
    }
    const QByteArray bytes = file.readAll();
    // Only real pictures of a size a camera gives go out as a camera's JPEG.
    if (!PictureBounds::acceptsJpeg(bytes)) {
        MX_TRACE("Not a JPEG picture a camera gives: %s", qPrintable(files_[index]));
        return {};
    }
    return bytes;
}

QImage FolderCaptureSession::previewFrame(int index) {
    return fitToPreview(decodeUprightJpeg(stillFrame(index)));
}

}  // namespace platform
