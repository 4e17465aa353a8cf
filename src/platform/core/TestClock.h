#pragma once

#include "Clock.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

// Virtual time for tests: timers fire only when advance() moves the clock past their due time, in
// due order, so a 20-second time-out is tested without sleeping. Install it before making the
// objects under test (timers keep the clock they were made with).
class TestClock : public Clock {
public:
    explicit TestClock(qint64 startMs = 1'700'000'000'000);
    ~TestClock() override;

    qint64 now() const override { return m_now; }
    qint64 elapsed() const override { return m_now - m_start; }
    std::unique_ptr<TimerSource> createTimer(std::function<void()> fire) override;

    // Moves virtual time forward by `ms`, firing every timer that falls due on the way.
    void advance(qint64 ms);
    int activeTimers() const;

    // Installs itself for the lifetime of the object.
    class Scope {
    public:
        explicit Scope(TestClock& c) { Clock::setInstance(&c); }
        ~Scope() { Clock::setInstance(nullptr); }
    };

private:
    struct Source;
    friend struct Source;
    qint64 m_start;
    qint64 m_now;
    quint64 m_sequence = 0;
    std::vector<Source*> m_sources;
};

} // namespace platform
