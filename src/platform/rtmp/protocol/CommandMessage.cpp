/*
 * Converts between RTMP messages and commands or data events by way of the AMF0 reader and writer.
 * Decoding checks the message type, reads the whole payload into a flat list of values and then
 * assigns them by position; encoding writes them in that same order. The type-17 and type-15 forms
 * have one extra byte in front, which the encoders write and decodeValues() drops.
 */
#include "platform/rtmp/protocol/CommandMessage.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/core/Error.h"

namespace platform::rtmp {

namespace {

[[noreturn]] void fail(const Message& m, const QString& what) {
    throw FormatError(
        QStringLiteral("RTMP message type %1 on stream %2: %3").arg(m.type).arg(m.streamId).arg(what));
}

// Every value of the message, read in one context, and that context when asked for.
QList<amf::Value> decodeValues(const Message& m, bool amf3Form,
                               std::shared_ptr<const void>* context = nullptr) {
    // The copy shares its bytes until remove() detaches it, so the caller's message keeps its
    // payload.
    QByteArray body = m.payload;
    if (amf3Form) {
        if (body.isEmpty())
            fail(m, QStringLiteral("empty payload"));
        body.remove(0, 1); // format selector
    }
    try {
        // Held by shared_ptr so that the reader can outlive this call behind a const void handle,
        // which still destroys it as an Amf0Reader.
        auto reader = std::make_shared<amf::Amf0Reader>(std::move(body));
        QList<amf::Value> out;
        while (!reader->atEnd())
            out << reader->read();
        if (context)
            *context = std::move(reader);
        return out;
    } catch (const FormatError& e) {
        // A decoder error is thrown again with the message type and stream id added. The context
        // is then left untouched, as it is set only after the last value.
        fail(m, e.message());
    }
}

QString nameOf(const Message& m, const QList<amf::Value>& values, const char* what) {
    if (values.isEmpty() || !values[0].isString())
        fail(m, QStringLiteral("%1 is not a string").arg(QLatin1StringView(what)));
    return values[0].toString();
}

} // namespace

bool isCommand(const Message& m) {
    return m.is(MessageType::CommandAmf0) || m.is(MessageType::CommandAmf3);
}

bool isData(const Message& m) {
    return m.is(MessageType::DataAmf0) || m.is(MessageType::DataAmf3);
}

Command decodeCommand(const Message& m) {
    std::shared_ptr<const void> decoded;
    return decodeCommand(m, decoded);
}

Command decodeCommand(const Message& m, std::shared_ptr<const void>& decoded) {
    if (!isCommand(m))
        fail(m, QStringLiteral("not a command message"));
    Command c;
    const QList<amf::Value> values = decodeValues(m, m.is(MessageType::CommandAmf3), &decoded);
    // By now decoded is filled, so it may hold the tables even when this check or the next one
    // throws.
    c.name = nameOf(m, values, "command name");
    if (values.size() < 2 || !values[1].isNumber())
        fail(m, QStringLiteral("command \"%1\" has no transaction id").arg(c.name));
    c.transactionId = values[1].toDouble();
    // A missing command object becomes null, and mid(3) of a shorter list is empty: "play", 4,
    // null, "a" gives one argument, while a name and an id alone give none.
    c.commandObject = values.size() > 2 ? values[2] : amf::Value::null();
    c.args = values.mid(3);
    return c;
}

DataMessage decodeData(const Message& m) {
    if (!isData(m))
        fail(m, QStringLiteral("not a data message"));
    const QList<amf::Value> values = decodeValues(m, m.is(MessageType::DataAmf3));
    DataMessage d;
    d.handler = nameOf(m, values, "handler name");
    d.args = values.mid(1);
    return d;
}

Message encodeCommand(const Command& c, ObjectEncoding encoding, quint32 streamId, quint32 chunkStream,
                      quint32 timestamp) {
    amf::Amf0Writer w;
    const bool amf3 = encoding == ObjectEncoding::Amf3;
    // This byte has to come first: decodeValues() strips one from a type-17 payload, and without
    // it the type marker of the name would be lost.
    if (amf3)
        w.output().writeU8(0);
    w.write(c.name);
    w.write(c.transactionId);
    w.write(c.commandObject);
    for (const amf::Value& a : c.args) {
        if (amf3)
            w.writeAmf3(a);
        else
            w.write(a);
    }
    return Message{chunkStream, timestamp, quint8(amf3 ? MessageType::CommandAmf3 : MessageType::CommandAmf0),
                   streamId, w.take()};
}

// No selector byte is written even with AMF3 arguments, because the message stays type 20 and a
// receiver would take that byte for the start of a value.
Message encodeConnect(const Command& c, ObjectEncoding argsEncoding) {
    amf::Amf0Writer w;
    w.write(c.name);
    w.write(c.transactionId);
    w.write(c.commandObject);
    for (const amf::Value& a : c.args) {
        if (argsEncoding == ObjectEncoding::Amf3)
            w.writeAmf3(a);
        else
            w.write(a);
    }
    return Message{csid::Connection, 0, quint8(MessageType::CommandAmf0), 0, w.take()};
}

Message encodeData(const DataMessage& d, ObjectEncoding encoding, quint32 streamId, quint32 chunkStream,
                   quint32 timestamp) {
    amf::Amf0Writer w;
    const bool amf3 = encoding == ObjectEncoding::Amf3;
    if (amf3)
        w.output().writeU8(0);
    // The handler stays AMF0 in both forms, since decoding starts in AMF0 right after the selector
    // byte.
    w.write(d.handler);
    for (const amf::Value& a : d.args) {
        if (amf3)
            w.writeAmf3(a);
        else
            w.write(a);
    }
    return Message{chunkStream, timestamp, quint8(amf3 ? MessageType::DataAmf3 : MessageType::DataAmf0),
                   streamId, w.take()};
}

amf::Value statusObject(const QString& level, const QString& code, const QString& description) {
    return amf::Value::object({{QStringLiteral("level"), level},
                               {QStringLiteral("code"), code},
                               {QStringLiteral("description"), description}});
}

} // namespace platform::rtmp
