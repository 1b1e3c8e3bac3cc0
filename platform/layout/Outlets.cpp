/*
 * Looks up what an owner registered by name, then runs the stored setter or returns the stored
 * action.
 */
#include "platform/layout/Outlets.h"

namespace platform {

bool Outlets::set(const QString& name, View* view) const {
    auto it = setters_.find(name);
    return it != setters_.end() && it->second(view);
}

bool Outlets::addToCollection(const QString& name, View* view) const {
    auto it = collections_.find(name);
    return it != collections_.end() && it->second(view);
}

std::function<void(Control*)> Outlets::actionFor(const QString& selector) const {
    auto it = actions_.find(selector);
    // An unknown selector gives an empty function, which must be tested before it is called.
    return it == actions_.end() ? std::function<void(Control*)>() : it->second;
}

}  // namespace platform
