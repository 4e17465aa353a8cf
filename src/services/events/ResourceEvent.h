#pragma once

#include "platform/core/Event.h"

namespace services::events {

// A locale bundle from the resources gateway has been added to the resource bundles.
class ResourceEvent : public platform::Event {
public:
    static inline const QString LOADED = QStringLiteral("loaded");

    explicit ResourceEvent(QString type, QString locale = {}, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), Locale(std::move(locale)) {}

    QString Locale;
};

} // namespace services::events
