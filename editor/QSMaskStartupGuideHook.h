#pragma once

#include "editor/QSMaskViewGuideHook.h"

class MXStartupGuide;

// The canvas's guide requests, sent to the first-use guide.
class QSMaskStartupGuideHook : public QSMaskViewGuideHook {
public:
    static QSMaskStartupGuideHook& shared();
    explicit QSMaskStartupGuideHook(MXStartupGuide& guide) : guide_(guide) {}

    int lastGuide() const override;
    void showGuide(int step) override;

private:
    MXStartupGuide& guide_;
};
