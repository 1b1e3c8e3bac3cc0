#pragma once

// The capture view's first-use guide requests; the application's hook sends them to the guide.
class CameraViewGuideHook {
public:
    virtual ~CameraViewGuideHook() = default;
    virtual void showGuide(int step) = 0;
    virtual void dismissGuide(bool animated) = 0;
    // The hook the capture view uses unless given another: the first-use guide.
    static CameraViewGuideHook& startupGuide();
};
