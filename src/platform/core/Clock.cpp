/*
 * Supplies the process's time source: wall time, a monotonic count, and Qt timers whose callbacks
 * run inside guarded(). Callers reach it through Clock::instance(), which looks at the installed
 * pointer on each call, so a change made by setInstance() shows at the next one. With nothing
 * installed they get the system clock.
 */
#include "Clock.h"

#include "UncaughtErrors.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace platform {
namespace {

class QtTimerSource : public TimerSource {
public:
    explicit QtTimerSource(std::function<void()> fire) {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [fire = std::move(fire)] { guarded("timer", fire); });
    }
    void start(int intervalMs, bool singleShot) override {
        m_timer.setSingleShot(singleShot);
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    qint64 now() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 elapsed() const override { return m_elapsed.elapsed(); }
    std::unique_ptr<TimerSource> createTimer(std::function<void()> fire) override {
        return std::make_unique<QtTimerSource>(std::move(fire));
    }

private:
    QElapsedTimer m_elapsed;
};

Clock* g_installed = nullptr;

} // namespace

Clock& Clock::instance() {
    // Constructed on the first call even when another clock is installed, so its elapsed() counts
    // from that call.
    static SystemClock system;
    return g_installed ? *g_installed : system;
}

void Clock::setInstance(Clock* clock) {
    g_installed = clock;
}

} // namespace platform
