#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class MXThreadQueue;
class QSFileManager;

// What the shot picker uses of the engine, the job queue, the file store and the busy overlay.
// standard() is the application's; tests put recording stand-ins in its place. The engine calls
// run on worker threads.
struct PhotoSelectServices {
    std::function<bool(const QByteArray& shot, int slot)> setPreviewImage;
    std::function<void(int slot)> removePreviewImage;
    std::function<void()> warpPreviewImage;
    std::function<void()> resetEngine;
    std::function<void()> startIndicator;
    std::function<void()> stopIndicator;
    // Tells the user that a picked shot could not be read.
    std::function<void(const QString& shotId)> reportUnreadableShot;
    MXThreadQueue* queue = nullptr;
    QSFileManager* files = nullptr;

    static PhotoSelectServices standard();
};
