#pragma once

#include "platform/controller/ViewController.h"

namespace platform {
class View;
}

// One page of the page-flip pager; its back side shows while it is turned past the vertical.
class QSCoverFlowItem : public platform::ViewController {
    Q_OBJECT

public:
    explicit QSCoverFlowItem(const QString& layoutName = QString());

    void viewDidLoad() override;
    platform::View* backSideView() const { return _pBackSideView; }

private:
    platform::View* _pBackSideView = nullptr;
};
