#pragma once

#include <functional>

namespace testsupport {

// How long a test waits for something that happens over real sockets or on worker threads.
constexpr int kWaitMs = 5000;

// Runs the event loop until `cond` holds or `ms` of real time pass; false when it never held. The
// thread blocks in the event dispatcher between events (no sleeping), and looks at `cond` again
// after every event and at least every few milliseconds, for state other threads change.
bool waitFor(const std::function<bool()>& cond, int ms = kWaitMs);

// Runs the event loop for `ms` of real time, to see that something does not happen.
void runFor(int ms);

} // namespace testsupport
