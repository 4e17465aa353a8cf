/*
 * Writes and reads AMF envelopes: a version, then a counted list of headers and a counted list of
 * messages. When writing, each value is encoded into a buffer of its own, so its length is known
 * before it is appended. When reading, the byte reader and the AMF0 reader work on the same input
 * in turn, and the lengths are read but not used. Bad input and oversized lists are reported by
 * exceptions.
 */
#include "Envelope.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/ByteReader.h"
#include "platform/amf/ByteWriter.h"
#include "platform/core/Error.h"

namespace platform::remoting {

namespace {

// Written in place of the byte count in every layout but ArgumentList.
constexpr quint32 kUnknownLength = 0xFFFFFFFF;
constexpr quint8 kAmf0StrictArray = 0x0A;

// The count field has 16 bits; without the check, 65536 entries would be written as 0.
quint16 count16(qsizetype n, const char* what) {
    if (n > 0xFFFF)
        throw ArgumentError(QStringLiteral("An envelope holds at most 65535 %1").arg(QLatin1String(what)));
    return quint16(n);
}

// One header value or message body in a context of its own.
QByteArray encodeValue(const amf::Value& value, bool amf3, BodyLayout layout) {
    amf::Amf0Writer writer;
    auto put = [&](const amf::Value& v) { amf3 ? writer.writeAmf3(v) : writer.write(v); };
    if (layout == BodyLayout::ArgumentList && value.isArray()) {
        // The argument list stays an AMF0 strict array; only its elements switch to AMF3.
        const QList<amf::Value> arguments = value.elements();
        // Array marker and count are written by hand so that each element can go through put():
        // two arguments give the marker, the count 2 and two values.
        writer.output().writeU8(kAmf0StrictArray);
        writer.output().writeU32(quint32(arguments.size()));
        for (const amf::Value& argument : arguments)
            put(argument);
    } else {
        put(value);
    }
    return writer.take();
}

void writeBody(amf::ByteWriter& out, const QByteArray& body, BodyLayout layout) {
    out.writeU32(layout == BodyLayout::ArgumentList ? quint32(body.size()) : kUnknownLength);
    out.writeBytes(body);
}

} // namespace

QByteArray encodeEnvelope(const Envelope& envelope, BodyLayout layout) {
    // Every version but the AMF0 one switches values to AMF3.
    const bool amf3 = envelope.version != quint16(ObjectEncoding::Amf0);
    amf::ByteWriter out;
    out.writeU16(envelope.version);
    out.writeU16(count16(envelope.headers.size(), "headers"));
    for (const EnvelopeHeader& header : envelope.headers) {
        out.writeStr16(header.name);
        out.writeU8(header.mustUnderstand ? 1 : 0);
        // A header value that is an array is still written as one value, never as an argument
        // list; the layout passed here affects only the length field.
        writeBody(out, encodeValue(header.value, amf3, BodyLayout::Value), layout);
    }
    out.writeU16(count16(envelope.messages.size(), "messages"));
    for (const EnvelopeMessage& message : envelope.messages) {
        out.writeStr16(message.targetUri);
        out.writeStr16(message.responseUri);
        writeBody(out, encodeValue(message.body, amf3, layout), layout);
    }
    return out.take();
}

Envelope decodeEnvelope(const QByteArray& bytes) {
    if (bytes.size() > kMaxEnvelopeBytes)
        throw FormatError(QStringLiteral("AMF envelope larger than %1 bytes").arg(kMaxEnvelopeBytes));
    amf::ByteReader in(bytes);
    // Reads from the same position as the byte reader, so after each value the next field follows
    // directly.
    amf::Amf0Reader values(in);
    Envelope envelope;
    envelope.version = in.readU16("envelope version");
    // Only 0 (AMF0) and 3 (AMF3 allowed) exist; anything else is not an envelope at all.
    if (envelope.version != 0 && envelope.version != 3)
        in.failAt(0, QStringLiteral("unsupported envelope version %1").arg(envelope.version));

    const quint16 headerCount = in.readU16("header count");
    for (quint16 i = 0; i < headerCount; ++i) {
        EnvelopeHeader header;
        header.name = in.readStr16("header name");
        header.mustUnderstand = in.readU8("header must-understand flag") != 0;
        in.readU32("header length"); // may be 0xFFFFFFFF; the value is decoded for itself
        values.reset();
        header.value = values.read();
        envelope.headers.append(std::move(header));
    }

    const quint16 messageCount = in.readU16("message count");
    for (quint16 i = 0; i < messageCount; ++i) {
        EnvelopeMessage message;
        message.targetUri = in.readStr16("message target URI");
        message.responseUri = in.readStr16("message response URI");
        in.readU32("message length");
        // Each value starts from a clean reader, matching encodeValue(), which gives each one a
        // new writer.
        values.reset();
        message.body = values.read();
        envelope.messages.append(std::move(message));
    }
    // As the lengths are ignored, this is what catches an envelope whose counts are too small for
    // its content.
    if (!in.atEnd())
        in.fail(QStringLiteral("%1 bytes after the last message").arg(in.remaining()));
    return envelope;
}

// An empty array is valid and gives an empty list; any other type, null included, throws.
QList<amf::Value> argumentsOf(const amf::Value& body) {
    if (!body.isArray())
        throw FormatError(QStringLiteral("Call arguments are not an array (got %1)")
                              .arg(QLatin1String(amf::typeName(body.type()))));
    return body.elements();
}

} // namespace platform::remoting
