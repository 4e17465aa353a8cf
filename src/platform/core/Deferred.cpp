/*
 * Queues functions on the event loop, tying each to a receiver object whose destruction drops the
 * call.
 */
#include "Deferred.h"

#include "UncaughtErrors.h"

#include <QCoreApplication>
#include <QPointer>

namespace platform {

void callLater(QObject* context, std::function<void()> fn) {
    QObject* target = context ? context : QCoreApplication::instance();
    if (!target)
        return;
    QMetaObject::invokeMethod(
        target, [fn = std::move(fn)] { guarded("deferred call", fn); }, Qt::QueuedConnection);
}

DeferredCall::~DeferredCall() {
    cancel();
}

void DeferredCall::schedule() {
    if (m_pending)
        return;
    m_pending = true;
    // An anchor object per pending call: deleting it cancels the queued call.
    m_anchor = new QObject;
    // m_fn runs last, after the state is reset, so it may call schedule() again and get a new
    // anchor.
    callLater(m_anchor, [this] {
        m_pending = false;
        // The anchor is the receiver of the call now running, so it is freed later, not here.
        m_anchor->deleteLater();
        m_anchor = nullptr;
        m_fn();
    });
}

void DeferredCall::cancel() {
    m_pending = false;
    delete m_anchor;
    m_anchor = nullptr;
}

} // namespace platform
