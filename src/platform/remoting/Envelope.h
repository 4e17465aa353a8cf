#pragma once

#include "platform/amf/Value.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::remoting {

// How values travel in an envelope: plain AMF0, or AMF3 values behind the AMF0 switch marker 0x11
// (envelope version 3), as classic clients send them.
enum class ObjectEncoding : quint16 { Amf0 = 0, Amf3 = 3 };

struct EnvelopeHeader {
    QString name;
    bool mustUnderstand = false;
    amf::Value value;
};

struct EnvelopeMessage {
    QString targetUri;   // requests: "Service.operation"; replies: "/1/onResult" or "/1/onStatus"
    QString responseUri; // requests: "/1", "/2", ...; replies: conventionally "null"
    amf::Value body;     // requests: an array of the arguments; replies: the result or fault
};

struct Envelope {
    quint16 version = quint16(ObjectEncoding::Amf3);
    QList<EnvelopeHeader> headers;
    QList<EnvelopeMessage> messages;
};

// What the message bodies hold, which decides how they are written: a request's argument list goes
// as an AMF0 strict array whose elements are each switched to AMF3 (in version 3); a reply's value
// is one value, switched to AMF3 as a whole.
enum class BodyLayout { ArgumentList, Value };

// Largest envelope either side reads; more is refused before it is parsed.
inline constexpr qsizetype kMaxEnvelopeBytes = 16 * 1024 * 1024;

// Writes an envelope. Versions other than 0 write AMF3 values; the declared lengths are the real
// byte counts for requests and 0xFFFFFFFF ("unknown") for replies, as gateways commonly send.
QByteArray encodeEnvelope(const Envelope& envelope, BodyLayout layout);

// Reads an envelope; throws FormatError with a clear message when the bytes do not form one.
// Reference tables reset at every header and every message body; the declared lengths are not
// trusted (each value is decoded for itself).
Envelope decodeEnvelope(const QByteArray& bytes);

// The arguments of a request body: an AMF0 strict array (of AMF0 or switched AMF3 values) or a
// single switched AMF3 array. Throws FormatError for anything else.
QList<amf::Value> argumentsOf(const amf::Value& body);

} // namespace platform::remoting
