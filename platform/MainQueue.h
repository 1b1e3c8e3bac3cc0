#pragma once

#include <functional>

namespace platform {

// The main thread's queue: the Qt event loop of the application object.
class MainQueue {
public:
    // Runs the task on the main thread, later, never inside this call. Safe from any thread.
    static void post(std::function<void()> task);
    static bool isMainThread();
};

}  // namespace platform
