#pragma once

#include "platform/controller/ViewController.h"

// An empty screen of the toolkit: everything is the base screen's behaviour.
class LoadViewController : public platform::ViewController {
    Q_OBJECT

public:
    explicit LoadViewController(const QString& layoutName = QString());

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
};
