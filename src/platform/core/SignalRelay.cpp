/*
 * Looks up the relay() slot in the meta-object, because connecting by QMetaMethod needs a method
 * at both ends; each emission then runs the function inside guarded() before it returns.
 */
#include "SignalRelay.h"

#include "UncaughtErrors.h"

#include <QMetaMethod>

namespace platform {

SignalRelay::SignalRelay(QObject* sender, const QMetaMethod& signal, std::function<void()> fn)
    : m_fn(std::move(fn)) {
    const int slot = metaObject()->indexOfSlot("relay()");
    QObject::connect(sender, signal, this, metaObject()->method(slot), Qt::DirectConnection);
}

void SignalRelay::relay() {
    guarded("property notification", m_fn);
}

} // namespace platform
