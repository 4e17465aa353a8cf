#pragma once

#include "platform/core/Event.h"

#include <QVariant>

namespace foundation::util {

// A pop-up's close: `commit` tells a confirmed close from a dismissal, `data` carries its result.
class PopUpEvent : public platform::Event {
public:
    static inline const QString CLOSE = QStringLiteral("close");

    PopUpEvent(const QString& type, bool commit, QVariant data = {}, bool bubbles = false,
               bool cancelable = false)
        : Event(type, bubbles, cancelable), commit(commit), data(std::move(data)) {}

    bool commit;
    QVariant data;
};

} // namespace foundation::util
