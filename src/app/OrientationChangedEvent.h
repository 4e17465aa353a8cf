#pragma once

#include "platform/core/Event.h"

namespace app {

// The shell's orientation reports, relayed by the controller.
class OrientationChangedEvent : public platform::Event {
public:
    static inline const QString ORIENTATION_CHANGED = QStringLiteral("changed");
    static inline const QString ORIENTATION_CHANGING = QStringLiteral("changing");
    static inline const QString PORTRAIT = QStringLiteral("portrait");
    static inline const QString LANDSCAPE = QStringLiteral("landscape");

    explicit OrientationChangedEvent(const QString& type, QString newOrientation = {}, bool bubbles = false,
                                     bool cancelable = false)
        : Event(type, bubbles, cancelable), m_newOrientation(std::move(newOrientation)) {}

    const QString& newOrientation() const { return m_newOrientation; }

private:
    QString m_newOrientation;
};

} // namespace app
