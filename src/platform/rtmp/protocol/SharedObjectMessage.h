#pragma once

#include "platform/amf/Value.h"
#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/protocol/Message.h"

#include <QList>
#include <QString>

namespace platform::rtmp {

enum class SharedObjectEventType : quint8 {
    Use = 1,
    Release = 2,
    RequestChange = 3,
    Change = 4,
    Success = 5,
    SendMessage = 6,
    Status = 7,
    Clear = 8,
    Remove = 9,
    RequestRemove = 10,
    UseSuccess = 11,
};

// One event of a shared object message. Which fields mean something depends on the type:
// Change / RequestChange: properties (name, value) pairs; Success / Remove / RequestRemove: properties with
// names only; SendMessage: handler and args; Status: code and level. Unknown types keep raw data.
struct SharedObjectEvent {
    quint8 type = 0;
    QList<std::pair<QString, amf::Value>> properties;
    QString handler;
    QList<amf::Value> args;
    QString code;
    QString level;
    QByteArray raw;

    SharedObjectEventType eventType() const { return SharedObjectEventType(type); }
    bool is(SharedObjectEventType t) const { return type == quint8(t); }

    static SharedObjectEvent simple(SharedObjectEventType t) {
        SharedObjectEvent e;
        e.type = quint8(t);
        return e;
    }
    static SharedObjectEvent named(SharedObjectEventType t, const QString& slot) {
        SharedObjectEvent e = simple(t);
        e.properties.append({slot, amf::Value()});
        return e;
    }
    static SharedObjectEvent change(SharedObjectEventType t, QList<std::pair<QString, amf::Value>> pairs) {
        SharedObjectEvent e = simple(t);
        e.properties = std::move(pairs);
        return e;
    }
    static SharedObjectEvent sendMessage(const QString& handler, QList<amf::Value> args) {
        SharedObjectEvent e = simple(SharedObjectEventType::SendMessage);
        e.handler = handler;
        e.args = std::move(args);
        return e;
    }
    static SharedObjectEvent status(const QString& code, const QString& level) {
        SharedObjectEvent e = simple(SharedObjectEventType::Status);
        e.code = code;
        e.level = level;
        return e;
    }
    static SharedObjectEvent unknown(quint8 type, QByteArray raw) {
        SharedObjectEvent e;
        e.type = type;
        e.raw = std::move(raw);
        return e;
    }
};

// A shared object message (type 19, or 16 with a leading 00 byte): name, version, flags and a list
// of events. Sent on message stream 0.
struct SharedObjectMessage {
    static constexpr quint32 kPersistentFlag = 2;

    QString name;
    quint32 version = 0;
    quint32 flags = 0;
    QList<SharedObjectEvent> events;

    bool persistent() const { return (flags & kPersistentFlag) != 0; }

    // Throws FormatError naming the object, the event and what was wrong.
    static SharedObjectMessage decode(const Message& m);
    // Amf0: type 19 with AMF0 values; Amf3: type 16, values as 11 + AMF3.
    Message encode(ObjectEncoding encoding, quint32 chunkStream = csid::Connection) const;
};

bool isSharedObject(const Message& m); // type 19 or 16

} // namespace platform::rtmp
