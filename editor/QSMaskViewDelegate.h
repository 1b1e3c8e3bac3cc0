#pragma once

class QSMaskView;

// The mask editor hears when a stroke starts (YES) and ends (NO).
class QSMaskViewDelegate {
public:
    virtual ~QSMaskViewDelegate() = default;
    virtual void maskViewEdit(bool editing) = 0;
};
