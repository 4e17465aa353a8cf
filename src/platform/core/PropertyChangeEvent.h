#pragma once

#include "Event.h"

#include <QObject>
#include <QVariant>

namespace platform {

// Sent by an observable object when one of its bindable properties changed value.
class PropertyChangeEvent : public Event {
public:
    static inline const QString PROPERTY_CHANGE = QStringLiteral("propertyChange");

    PropertyChangeEvent(QString property, QVariant oldValue, QVariant newValue, QObject* source)
        : Event(PROPERTY_CHANGE), property(std::move(property)), oldValue(std::move(oldValue)),
          newValue(std::move(newValue)), source(source) {}

    QString property;
    QVariant oldValue;
    QVariant newValue;
    QObject* source;
};

} // namespace platform
