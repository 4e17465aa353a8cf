#include "Timer.h"

#include <QCoreApplication>

namespace platform {

Timer::Timer(int intervalMs, bool singleShot)
    : m_interval(intervalMs), m_singleShot(singleShot),
      m_source(Clock::instance().createTimer([this] { fire(); })) {}

Timer::~Timer() = default;

void Timer::start() {
    m_source->start(m_interval, m_singleShot);
}

void Timer::start(int intervalMs) {
    m_interval = intervalMs;
    start();
}

void Timer::stop() {
    m_source->stop();
}

bool Timer::isActive() const {
    return m_source->isActive();
}

void Timer::fire() {
    if (m_callback) {
        auto callback = m_callback; // the callback may replace or destroy itself
        callback();
    }
}

void Timer::singleShot(int ms, QObject* context, std::function<void()> fn) {
    auto* timer = new Timer(ms, true);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    timer->onTimeout([timer, guard, hasContext, fn = std::move(fn)] {
        // The timer is inside its own callback: free it from the event loop afterwards.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [timer] { delete timer; }, Qt::QueuedConnection);
        if (!hasContext || guard)
            fn();
    });
    timer->start();
}

} // namespace platform
