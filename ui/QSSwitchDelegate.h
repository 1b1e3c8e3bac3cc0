#pragma once

class QSSwitch;

// Told after every setting of a switch, also when the state stayed the same.
class QSSwitchDelegate {
public:
    virtual ~QSSwitchDelegate() = default;
    virtual void qsSwitch(QSSwitch* sender, bool on) = 0;
};
