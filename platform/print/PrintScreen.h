#pragma once

#include <QMap>
#include <QString>

#include "platform/Image.h"
#include "platform/controller/ViewController.h"

namespace platform {

class Label;
class PrintOrderComponent;

// One screen of the print component: an opaque page under the component's bar, its kind
// ("ProductSelection", "Cart", ...) and its parts by name, so that the program can restyle them
// before the screen appears. The bar's left control leaves the component (or goes back), its
// right one leads to the next screen.
class PrintScreen : public ViewController {
    Q_OBJECT
public:
    static constexpr double kBarHeight = 44;

    explicit PrintScreen(const QString& kind);

    QString kind() const { return kind_; }
    View* element(const QString& name) const { return elements_.value(name); }
    template <typename T>
    T* elementAs(const QString& name) const { return dynamic_cast<T*>(element(name)); }
    QStringList elementNames() const { return elements_.keys(); }
    View* leftBarButton() const { return leftBarButton_; }
    void setLeftBarButton(View* button);
    View* bar() const { return bar_; }
    Label* barTitle() const { return barTitle_; }

    // The component showing this screen: its picture, bar style and navigation.
    void attach(PrintOrderComponent* component) { component_ = component; }
    // The bar as the component's style and the screen's title say now, and the picture.
    void refreshBar();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void addElement(const QString& name, View* element, View* into = nullptr);
    void buildBar();
    void buildProductSelection();
    void buildPicturePage();
    void buildNotePage();
    View* makeButton(const QString& name, const QString& className, const QRectF& frame, View* into);
    void goForward();
    void close();

    QString kind_;
    QMap<QString, View*> elements_;
    View* bar_ = nullptr;
    Label* barTitle_ = nullptr;
    View* leftBarButton_ = nullptr;
    PrintOrderComponent* component_ = nullptr;
};

}  // namespace platform
