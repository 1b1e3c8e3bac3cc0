#pragma once

// What the home screen asks of the capture view it embeds. Until the capture view is in,
// the home screen works on a port that does nothing.
class HomeCameraPort {
public:
    virtual ~HomeCameraPort() = default;
    virtual void startCamera() {}
    virtual void stopCamera() {}
    virtual void resetCamera() {}
    virtual void btnListner(int tag) { (void)tag; }
};
