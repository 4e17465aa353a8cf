/*
 * Runs timers on a time that moves only in advance(). Starting a source stamps it with a due time
 * and a sequence number, and advance() fires the earliest due first, the earlier started one on a
 * tie. The clock lists its sources by plain pointer, so a source takes itself off when destroyed,
 * and a clock that goes first clears the pointer in those left.
 */
#include "TestClock.h"

#include "UncaughtErrors.h"

#include <algorithm>

namespace platform {

struct TestClock::Source : TimerSource {
    Source(TestClock* clock, std::function<void()> fire) : clock(clock), fire(std::move(fire)) {
        clock->m_sources.push_back(this);
    }
    ~Source() override {
        if (clock)
            std::erase(clock->m_sources, this);
    }
    void start(int intervalMs, bool single) override {
        interval = std::max(0, intervalMs);
        singleShot = single;
        due = (clock ? clock->m_now : 0) + interval;
        order = clock ? ++clock->m_sequence : 0;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    TestClock* clock;
    std::function<void()> fire;
    int interval = 0;
    bool singleShot = false;
    bool active = false;
    qint64 due = 0;
    quint64 order = 0;
};

TestClock::TestClock(qint64 startMs) : m_start(startMs), m_now(startMs) {}

TestClock::~TestClock() {
    for (auto* s : m_sources)
        s->clock = nullptr;
}

std::unique_ptr<TimerSource> TestClock::createTimer(std::function<void()> fire) {
    return std::make_unique<Source>(this, std::move(fire));
}

void TestClock::advance(qint64 ms) {
    const qint64 target = m_now + std::max<qint64>(0, ms);
    // Searches afresh each round, since a callback may start, stop or destroy timers. A repeating
    // 100 ms timer started at 0 fires at 100 and 200 under advance(250), which ends at 250.
    for (;;) {
        Source* next = nullptr;
        for (auto* s : m_sources)
            if (s->active && s->due <= target &&
                (!next || s->due < next->due || (s->due == next->due && s->order < next->order)))
                next = s;
        if (!next)
            break;
        m_now = std::max(m_now, next->due);
        // Re-arming comes before the callback so that the callback can stop the timer. The 1 ms
        // minimum keeps a repeating timer of 0 ms from firing endlessly at one instant.
        if (next->singleShot)
            next->active = false;
        else
            next->start(std::max(1, next->interval), false);
        auto fire = next->fire; // the source may be destroyed by its own callback
        guarded("timer", fire);
    }
    m_now = target;
}

int TestClock::activeTimers() const {
    return int(std::count_if(m_sources.begin(), m_sources.end(), [](auto* s) { return s->active; }));
}

} // namespace platform
