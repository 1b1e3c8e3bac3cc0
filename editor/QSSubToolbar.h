#pragma once

#include <QPointF>
#include <QString>

#include "platform/controller/ViewController.h"

class CropableView;
class MXEditHistroy;
class QSSubToolbarDelegate;

namespace platform {
class View;
}

// A tool bar of the result screen: parked behind the screen's bottom bar and slid up over it
// while open. Subclasses apply their edit in doProcess and subToolbarEditdone.
class QSSubToolbar : public platform::ViewController {
    Q_OBJECT

public:
    QSSubToolbar(const QString& nibName, MXEditHistroy* history, CropableView* editImage);
    ~QSSubToolbar() override;

    QSSubToolbarDelegate* delegate() const { return delegate_; }
    virtual void setDelegate(QSSubToolbarDelegate* delegate) { delegate_ = delegate; }

    // Parks the tool behind the bar, its top at the bar's top.
    void setBaseToolbar(platform::View* bar);
    void showToolbar(bool show, bool animated) { showToolbar(show, animated, false); }
    // With dismiss the tool leaves the screen once it is back behind the bar.
    void showToolbar(bool show, bool animated, bool dismiss);
    void dismissSubToolbar();

    // Hooks, empty here.
    virtual void subToolbarWillDismiss() {}
    virtual void subToolbarDidDismissed() {}
    // The edit is accepted.
    virtual void subToolbarEditdone() {}
    // Another tool is opened over this one: apply what is pending.
    virtual void doProcess() {}

    QPointF ptOriginCenter() const { return _ptOriginCenter; }
    void viewDidAppear(bool animated) override;

protected:
    MXEditHistroy* _pHistory;
    CropableView* _pEditImage;
    QPointF _ptOriginCenter;

private:
    QSSubToolbarDelegate* delegate_ = nullptr;
};
