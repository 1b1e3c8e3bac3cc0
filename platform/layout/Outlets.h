#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace platform {

class Control;
class View;

// What an owner offers an interface file: named slots for views (outlets), named lists of views
// (outlet collections) and named actions for controls.
//
//   void bindOutlets(Outlets& outlets) override {
//       outlets.bind("_pBtnStart", &_pBtnStart);           // QSStartButton* _pBtnStart
//       outlets.bindCollection("_pStackList", &_pStackList);  // std::vector<ImageView*>
//       outlets.action("btnClicked:", [this](Control* sender) { btnClicked(sender); });
//   }
class Outlets {
public:
    template <typename T>
    void bind(const QString& name, T** slot) {
        setters_[name] = [slot](View* view) {
            T* typed = dynamic_cast<T*>(view);
            if (!typed) return false;
            *slot = typed;
            return true;
        };
    }

    template <typename T>
    void bindCollection(const QString& name, std::vector<T*>* list) {
        collections_[name] = [list](View* view) {
            T* typed = dynamic_cast<T*>(view);
            if (!typed) return false;
            list->push_back(typed);
            return true;
        };
    }

    void action(const QString& selector, std::function<void(Control*)> handler) { actions_[selector] = std::move(handler); }

    // The loader's side; false when the name is unknown or the view has the wrong class.
    bool set(const QString& name, View* view) const;
    bool addToCollection(const QString& name, View* view) const;
    std::function<void(Control*)> actionFor(const QString& selector) const;

private:
    std::map<QString, std::function<bool(View*)>> setters_;
    std::map<QString, std::function<bool(View*)>> collections_;
    std::map<QString, std::function<void(Control*)>> actions_;
};

}  // namespace platform
