#pragma once

#include <QMap>
#include <QString>

#include "platform/controller/ViewController.h"

namespace platform {

// One screen of the print component: its kind ("ProductSelection", "Cart", ...) and its parts
// by name, so that the program can restyle them before the screen appears.
class PrintScreen : public ViewController {
    Q_OBJECT
public:
    explicit PrintScreen(const QString& kind);

    QString kind() const { return kind_; }
    View* element(const QString& name) const { return elements_.value(name); }
    template <typename T>
    T* elementAs(const QString& name) const { return dynamic_cast<T*>(element(name)); }
    QStringList elementNames() const { return elements_.keys(); }
    View* leftBarButton() const { return leftBarButton_; }
    void setLeftBarButton(View* button);

    void viewDidLoad() override;

private:
    void addElement(const QString& name, View* element);

    QString kind_;
    QMap<QString, View*> elements_;
    View* leftBarButton_ = nullptr;
};

}  // namespace platform
