#pragma once

#include <functional>
#include <map>

namespace platform {

// Whether the application is in front: active, inactive (covered, about to leave) or in the
// background. Screens observe the changes; the application feeds them from Qt's application
// state, tests call set() directly.
//
//   id_ = ApplicationState::shared().observe([this](ApplicationState::State s) { ... });
//   ApplicationState::shared().removeObserver(id_);   // in the destructor
class ApplicationState {
public:
    enum class State { Active, Inactive, Background };
    using Observer = std::function<void(State)>;
    using ObserverId = int;

    static ApplicationState& shared();

    State state() const { return state_; }
    // Tells every observer when the state changes.
    void set(State state);
    ObserverId observe(Observer observer);
    void removeObserver(ObserverId id);
    // Follows the Qt application's state from now on (the application's start-up calls this).
    void followQtApplication();

private:
    State state_ = State::Active;
    std::map<ObserverId, Observer> observers_;
    ObserverId nextId_ = 1;
};

}  // namespace platform
