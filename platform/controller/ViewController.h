#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace platform {

class NavigationController;
class Outlets;
class View;
class Window;

// A screen: owns its root view, made on first use of view() from the interface file named at
// construction (resources/ui/NAME.json, see LayoutLoader; the "_pad" variant on the tablet) or,
// without a name, as a plain view of the screen's size. Subclasses bind their outlets in
// bindOutlets() and finish set-up in viewDidLoad().
//
// Appearance calls (will/did appear and disappear) come when the view enters or leaves a
// window, or around a navigation or modal transition. Children: addChildViewController() takes
// ownership; removeFromParentViewController() hands it back (delete it, or deleteLater()).
//
//   class Home : public ViewController {
//   public:
//       Home() : ViewController(LayoutLoader::nameForIdiom("ViewController")) {}
//       void bindOutlets(Outlets& o) override { o.bind("_pBtnStart", &start_); o.action("btnClicked:", [this](Control* c) { ... }); }
//       void viewDidLoad() override { ... }
//   };
class ViewController : public QObject {
    Q_OBJECT

public:
    explicit ViewController(const QString& layoutName = QString());
    ~ViewController() override;

    View* view();
    bool isViewLoaded() const { return !view_.isNull(); }
    void setView(View* view);
    QString layoutName() const { return layoutName_; }
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    virtual void loadView();
    virtual void bindOutlets(Outlets&) {}
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}
    // Orientation answers; screens here are portrait only unless they say otherwise.
    virtual bool shouldAutorotate() const { return false; }
    virtual bool supportsPortraitOnly() const { return true; }
    virtual void willMoveToParentViewController(ViewController*) {}
    virtual void didMoveToParentViewController(ViewController*) {}

    // Containment.
    void addChildViewController(ViewController* child);
    void removeFromParentViewController();
    ViewController* parentViewController() const { return parent_; }
    const std::vector<ViewController*>& childViewControllers() const { return children_; }
    NavigationController* navigationController() const;

    // Modal presentation over the whole window (from below when animated, 0.3 s).
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }

    // Appearance, for containers that run their own transitions.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppeared() const { return appearance_ == Appearance::Appeared; }

    // The view's side.
    void viewDidMoveToWindow(Window* window);
    void viewWasDestroyed(View* view);

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Window* hostWindow() const;

    QString layoutName_;
    QString title_;
    QPointer<View> view_;
    bool loadingView_ = false;
    ViewController* parent_ = nullptr;
    std::vector<ViewController*> children_;
    ViewController* presented_ = nullptr;
    ViewController* presenting_ = nullptr;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
};

}  // namespace platform
