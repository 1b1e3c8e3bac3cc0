#pragma once

#include <QStringList>

#include "platform/camera/FrameSequenceSession.h"

namespace platform {

// A camera that serves the user's own JPEG files from a folder, in name order, as the back
// camera; the files are handed over as they are. An empty or missing folder gives no camera.
class FolderCaptureSession : public FrameSequenceSession {
public:
    explicit FolderCaptureSession(const QString& folder);

    QString backendName() const override { return "folder"; }
    const QStringList& files() const { return files_; }

protected:
    std::vector<CameraDeviceInfo> frameDevices() const override;
    int frameCount() const override { return static_cast<int>(files_.size()); }
    QByteArray stillFrame(int index) override;
    QImage previewFrame(int index) override;

private:
    QString folder_;
    QStringList files_;
};

}  // namespace platform
