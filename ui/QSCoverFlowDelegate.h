#pragma once

class QSCoverFlow;

// Told after each completed page turn, with the page now on top.
class QSCoverFlowDelegate {
public:
    virtual ~QSCoverFlowDelegate() = default;
    virtual void onPageChanged(QSCoverFlow* coverFlow, int page) = 0;
};
