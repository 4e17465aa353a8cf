#pragma once

#include "Clock.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace platform {

// A timer on the platform clock (virtual time in tests). The callback runs behind the catch point.
class Timer {
public:
    explicit Timer(int intervalMs = 0, bool singleShot = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    void setSingleShot(bool s) { m_singleShot = s; }
    bool isSingleShot() const { return m_singleShot; }
    void onTimeout(std::function<void()> callback) { m_callback = std::move(callback); }

    void start();
    void start(int intervalMs);
    void stop();
    bool isActive() const;

    // Runs `fn` once after `ms`, unless `context` is destroyed first.
    static void singleShot(int ms, QObject* context, std::function<void()> fn);

private:
    void fire();

    int m_interval;
    bool m_singleShot;
    std::function<void()> m_callback;
    std::unique_ptr<TimerSource> m_source;
};

} // namespace platform
