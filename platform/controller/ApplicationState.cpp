/*
 * Holds one application-wide state and calls the registered observers when it changes, whether Qt
 * or a direct call to set() brings the change.
 */
#include "platform/controller/ApplicationState.h"

#include <QGuiApplication>

namespace platform {

ApplicationState& ApplicationState::shared() {
    static ApplicationState state;
    return state;
}

void ApplicationState::set(State state) {
    if (state == state_) return;
    state_ = state;
    const std::map<ObserverId, Observer> observers = observers_;  // an observer may leave meanwhile
    // The live map is checked before each call, so an observer removed by an earlier one is
    // skipped; one added during the round waits for the next change.
    for (const auto& [id, observer] : observers) {
        if (observers_.count(id) && observer) observer(state);
    }
}

ApplicationState::ObserverId ApplicationState::observe(Observer observer) {
    const ObserverId id = nextId_++;
    observers_[id] = std::move(observer);
    return id;
}

void ApplicationState::removeObserver(ObserverId id) { observers_.erase(id); }

void ApplicationState::followQtApplication() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) return;
    // The application is also the context object, so the connection ends with it. Qt's hidden and
    // suspended states both fall to Background.
    QObject::connect(application, &QGuiApplication::applicationStateChanged, application, [this](Qt::ApplicationState s) {
        switch (s) {
            case Qt::ApplicationActive: set(State::Active); break;
            case Qt::ApplicationInactive: set(State::Inactive); break;
            default: set(State::Background); break;
        }
    });
}

}  // namespace platform
