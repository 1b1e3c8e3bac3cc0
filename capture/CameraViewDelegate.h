#pragma once

#include <QString>

// What the capture view tells the home screen.
class CameraViewDelegate {
public:
    virtual ~CameraViewDelegate() = default;
    virtual void cameraViewGoToHome() = 0;
    // Done: every shot is stored in the folder.
    virtual void cameraViewShotDone(const QString& folder) = 0;
    // Two shots are stored; sent from the saving job's thread.
    virtual void cameraViewNextButtonEnable() = 0;
    // 0 timer off, 1 timer on, 2 run started, 3 run ended or stopped, 4 counted above 26.
    virtual void cameraViewChangeMode(int event) = 0;
};
