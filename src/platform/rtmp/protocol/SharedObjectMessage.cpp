/*
 * Converts shared object messages between their payload bytes and a name, version, flags and list
 * of events. decode() reads the header, cuts out each event by its length field and passes that
 * slice to readEvent(); encode() writes the same layout, with writeEvent() framing each event. The
 * event type decides which fields are read or written, and unknown types travel as raw bytes. Both
 * message types share this path, differing in one leading byte and in how values are written.
 */
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/ByteReader.h"
#include "platform/core/Error.h"

namespace platform::rtmp {

namespace {

void readEvent(SharedObjectEvent& e, const QByteArray& data) {
    amf::ByteReader in(data);
    switch (e.eventType()) {
    case SharedObjectEventType::Change:
    case SharedObjectEventType::RequestChange: {
        // One event may carry several pairs; they run to the end of the event.
        amf::Amf0Reader values(in);
        while (!in.atEnd()) {
            const QString name = in.readStr16("slot name");
            e.properties.append({name, values.read()});
        }
        break;
    }
    case SharedObjectEventType::Success:
    case SharedObjectEventType::Remove:
    case SharedObjectEventType::RequestRemove:
        // The empty value only fills the pair, so that name-only events can share the properties
        // list.
        e.properties.append({in.readStr16("slot name"), amf::Value()});
        break;
    case SharedObjectEventType::SendMessage: {
        amf::Amf0Reader values(in);
        const amf::Value handler = values.read();
        if (!handler.isString())
            in.fail(QStringLiteral("handler name is not a string"));
        e.handler = handler.toString();
        while (!in.atEnd())
            e.args.append(values.read());
        break;
    }
    case SharedObjectEventType::Status:
        e.code = in.readStr16("status code");
        e.level = in.readStr16("status level");
        break;
    // These events have no fields here: any data they carry is dropped, and raw stays empty.
    case SharedObjectEventType::Use:
    case SharedObjectEventType::Release:
    case SharedObjectEventType::Clear:
    case SharedObjectEventType::UseSuccess:
        break;
    default:
        e.raw = data; // skipped by its length
        break;
    }
}

void writeEvent(amf::ByteWriter& out, const SharedObjectEvent& e, bool amf3) {
    // The length goes out ahead of the data, so the data is built in its own buffer first. The
    // length leaves out the type byte and itself: a Use event without data is 01 00 00 00 00.
    amf::ByteWriter data;
    amf::Amf0Writer values(data);
    auto writeValue = [&](const amf::Value& v) { amf3 ? values.writeAmf3(v) : values.write(v); };
    switch (e.eventType()) {
    case SharedObjectEventType::Change:
    case SharedObjectEventType::RequestChange:
        for (const auto& [name, value] : e.properties) {
            data.writeStr16(name);
            writeValue(value);
        }
        break;
    case SharedObjectEventType::Success:
    case SharedObjectEventType::Remove:
    case SharedObjectEventType::RequestRemove:
        // Only the first name is written, matching the single name readEvent() takes; an empty
        // list gives an empty name.
        data.writeStr16(e.properties.isEmpty() ? QString() : e.properties.first().first);
        break;
    case SharedObjectEventType::SendMessage:
        // Bypasses writeValue, so the handler stays AMF0 in a type 16 message too, while the
        // arguments change form.
        values.write(e.handler); // a full AMF0 string value, marker included
        for (const amf::Value& a : e.args)
            writeValue(a);
        break;
    case SharedObjectEventType::Status:
        data.writeStr16(e.code);
        data.writeStr16(e.level);
        break;
    // Events without fields end here as well; their raw is normally empty, which gives a length of
    // 0.
    default:
        data.writeBytes(e.raw);
        break;
    }
    out.writeU8(e.type);
    out.writeU32(quint32(data.size()));
    out.writeBytes(data.data());
}

} // namespace

bool isSharedObject(const Message& m) {
    return m.is(MessageType::SharedObjectAmf0) || m.is(MessageType::SharedObjectAmf3);
}

SharedObjectMessage SharedObjectMessage::decode(const Message& m) {
    if (!isSharedObject(m))
        throw FormatError(QStringLiteral("RTMP message type %1 is not a shared object message").arg(m.type));
    SharedObjectMessage so;
    // Declared outside the try block, like `so`, for use in the error text. A failure in the
    // header reports event 0, with an empty name if the name itself could not be read.
    int index = 0;
    try {
        amf::ByteReader in(m.payload);
        // The leading byte is skipped whatever its value; encode() writes 0 there.
        if (m.is(MessageType::SharedObjectAmf3))
            in.skip(1, "format selector");
        so.name = in.readStr16("shared object name");
        so.version = in.readU32("version");
        so.flags = in.readU32("flags");
        in.skip(4, "reserved field");
        while (!in.atEnd()) {
            SharedObjectEvent e;
            e.type = in.readU8("event type");
            const quint32 length = in.readU32("event length");
            if (length > quint32(in.remaining()))
                in.fail(QStringLiteral("event of %1 bytes with %2 left").arg(length).arg(in.remaining()));
            // The event gets a slice of its own, so a malformed one cannot read into its
            // neighbour, and bytes it leaves unread do not shift the next event.
            readEvent(e, in.readBytes(qsizetype(length), "event data"));
            so.events.append(std::move(e));
            ++index;
        }
    } catch (const FormatError& e) {
        throw FormatError(QStringLiteral("RTMP shared object message \"%1\", event %2: %3")
                              .arg(so.name)
                              .arg(index)
                              .arg(e.message()));
    }
    return so;
}

Message SharedObjectMessage::encode(ObjectEncoding encoding, quint32 chunkStream) const {
    const bool amf3 = encoding == ObjectEncoding::Amf3;
    amf::ByteWriter out;
    if (amf3)
        out.writeU8(0);
    out.writeStr16(name);
    out.writeU32(version);
    out.writeU32(flags);
    // Fills the four reserved bytes that decode() skips.
    out.writeU32(0);
    for (const SharedObjectEvent& e : events)
        writeEvent(out, e, amf3);
    // The two zeros are the timestamp and the message stream id.
    return Message{chunkStream, 0,
                   quint8(amf3 ? MessageType::SharedObjectAmf3 : MessageType::SharedObjectAmf0), 0,
                   out.take()};
}

} // namespace platform::rtmp
