#pragma once

// The first-use guide as the canvas sees it: the step last requested, and a request for a step.
// The editor connects it to the startup guide.
class QSMaskViewGuideHook {
public:
    virtual ~QSMaskViewGuideHook() = default;
    virtual int lastGuide() const = 0;
    virtual void showGuide(int step) = 0;
};
