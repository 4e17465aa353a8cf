/*
 * Builds and dispatches the property change event only when somebody listens for it, which keeps
 * unobserved writes cheap.
 */
#include "Observable.h"

namespace platform {

void Observable::notifyPropertyChange(QObject* source, const char* name, const QVariant& oldValue,
                                      const QVariant& newValue) {
    if (!hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE))
        return;
    PropertyChangeEvent event(QString::fromLatin1(name), oldValue, newValue, source);
    dispatchEvent(event);
}

} // namespace platform
