#pragma once

#include "platform/core/Event.h"

#include <QVariant>

namespace app {

// The outcome of a RemoteService request: "success" (its listeners read the client's reply
// variables) or "error" with a title, a message and, when starting the load failed, a stack trace.
class RemoteEvent : public platform::Event {
public:
    static inline const QString ERROR = QStringLiteral("error");
    static inline const QString SUCCESS = QStringLiteral("success");
    using Event::Event;

    QString errorMessage;
    QString errorStackTrace;
    QString errorTitle;
    QVariant data;
};

} // namespace app
