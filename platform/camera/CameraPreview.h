#pragma once

#include <QImage>
#include <QObject>
#include <mutex>

namespace platform {

// The live picture of a capture session: the latest frame, upright, as a view shows it.
// Sessions present frames from their own thread; frameChanged reaches receivers on their
// thread (queued across threads), where currentFrame() gives the picture.
class CameraPreview : public QObject {
    Q_OBJECT
public:
    explicit CameraPreview(QObject* parent = nullptr);

    QImage currentFrame() const;
    // Number of frames presented so far.
    quint64 frameCount() const;
    // Safe from any thread.
    void present(const QImage& frame);

signals:
    void frameChanged();

private:
    mutable std::mutex mutex_;
    QImage frame_;
    quint64 frameCount_ = 0;
};

}  // namespace platform
