#include "support/Wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

namespace {
// Wakes the dispatcher now and then, so a condition that no event announces (a worker thread's
// result, a process state) is seen soon after it holds.
constexpr int kLookAgainMs = 2;

// Whether `cond` held. It is called once per look: conditions may take what they looked for
// (a message out of an inbox), so a second call could answer differently.
bool processUntil(const QDeadlineTimer& deadline, const std::function<bool()>& cond) {
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(kLookAgainMs);
    for (;;) {
        if (cond && cond())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Objects let go with deleteLater() go now, as they would in a running event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace

bool waitFor(const std::function<bool()>& cond, int ms) {
    return processUntil(QDeadlineTimer(ms, Qt::PreciseTimer), cond);
}

void runFor(int ms) {
    processUntil(QDeadlineTimer(ms, Qt::PreciseTimer), {});
}

} // namespace testsupport
