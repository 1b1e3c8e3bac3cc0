#pragma once

#include "platform/controller/ViewController.h"

// Stands in for the home screen until it exists: the product's name on a dark screen. Keeps
// the interface file name it was asked for.
class AppHomePlaceholder : public platform::ViewController {
    Q_OBJECT

public:
    explicit AppHomePlaceholder(const QString& requestedLayout);

    QString requestedLayout() const { return requestedLayout_; }
    void viewDidLoad() override;

private:
    QString requestedLayout_;
};
