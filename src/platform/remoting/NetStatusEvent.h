#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Event.h"

namespace platform::remoting {

// A connection-level status report of a remoting connection, such as a call that failed in the
// transport ({level:"error", code:"NetConnection.Call.Failed", description, details:<gateway>}).
class NetStatusEvent : public Event {
public:
    static inline const QString NET_STATUS = QStringLiteral("netStatus");

    explicit NetStatusEvent(amf::Value info, bool bubbles = false, bool cancelable = false)
        : Event(NET_STATUS, bubbles, cancelable), info(std::move(info)) {}

    amf::Value info;

    QString level() const { return field("level"); }
    QString code() const { return field("code"); }
    QString description() const { return field("description"); }
    QString details() const { return field("details"); }

private:
    QString field(const char* key) const {
        const amf::Value v = info.get(QString::fromLatin1(key));
        return v.isNullOrUndefined() ? QString() : v.toString();
    }
};

} // namespace platform::remoting
