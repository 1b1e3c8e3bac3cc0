#pragma once

#include <mutex>
#include <utility>

namespace platform {

// One value shared across threads, read as a copy: the process-wide handlers and factories
// that tests replace.
template <typename T>
class LockedValue {
public:
    T get() const {
        std::lock_guard guard(lock_);
        return value_;
    }
    void set(T value) {
        std::lock_guard guard(lock_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

}  // namespace platform
