#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace platform {

// A running timer as the clock keeps it; Timer is the class code uses.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual void start(int intervalMs, bool singleShot) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The time source of every time-out, retry and tick. Production runs on the event loop's timers and
// the system clock; tests install a TestClock and advance virtual time instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual qint64 now() const = 0;
    // A monotonic count of milliseconds, for measuring spans.
    virtual qint64 elapsed() const = 0;
    // `fire` runs on the event loop, behind the catch point.
    virtual std::unique_ptr<TimerSource> createTimer(std::function<void()> fire) = 0;

    static Clock& instance();
    // Installs a clock (not owned); nullptr goes back to the system clock. Timers keep the clock
    // they were made with.
    static void setInstance(Clock* clock);
};

} // namespace platform
