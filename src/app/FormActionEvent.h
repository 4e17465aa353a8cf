/*
 * An event that also carries a QVariant, which stays invalid until someone sets it.
 */
#pragma once

#include "platform/core/Event.h"

#include <QVariant>

namespace app {

class FormActionEvent : public platform::Event {
public:
    static inline const QString FORM_ACTION = QStringLiteral("formActionEvent");
    using Event::Event;
    QVariant data;
};

} // namespace app
