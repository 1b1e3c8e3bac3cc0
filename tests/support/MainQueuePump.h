#pragma once

#include <functional>

namespace testing_support {

// Runs the main queue until the condition holds or the time-out passes; returns the condition.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 10000);
// Runs whatever the main queue holds now (and what that posts), for a short while.
void drainMainQueue(int milliseconds = 20);

}  // namespace testing_support
