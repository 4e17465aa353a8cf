#pragma once

#include <QObject>
#include <functional>

namespace platform {

// "At the next screen update": runs `fn` once on the event loop, after the current work and before
// the next redraw, behind the catch point. Nothing runs when `context` is destroyed first.
void callLater(QObject* context, std::function<void()> fn);

// A deferred call that coalesces: schedule() any number of times before it runs, and it runs once.
class DeferredCall {
public:
    explicit DeferredCall(std::function<void()> fn) : m_fn(std::move(fn)) {}
    ~DeferredCall();
    void schedule();
    void cancel();
    bool isPending() const { return m_pending; }

private:
    std::function<void()> m_fn;
    bool m_pending = false;
    QObject* m_anchor = nullptr;
};

} // namespace platform
