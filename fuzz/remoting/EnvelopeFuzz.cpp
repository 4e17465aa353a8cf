// The envelope decoder on hostile bytes: it may only succeed or throw FormatError. What it decodes
// must also go through argument extraction and be written back out (or be refused cleanly).
#include "platform/core/Error.h"
#include "platform/remoting/Envelope.h"

#include <cstddef>
#include <cstdint>

using namespace platform;
using namespace platform::remoting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Envelope envelope;
    try {
        envelope = decodeEnvelope(bytes);
    } catch (const FormatError&) {
        return 0;
    }
    for (const EnvelopeMessage& message : envelope.messages) {
        try {
            argumentsOf(message.body);
        } catch (const FormatError&) {
        }
    }
    // What was read must be writable, except values the writers refuse by design (ArgumentError).
    for (BodyLayout layout : {BodyLayout::ArgumentList, BodyLayout::Value}) {
        try {
            const QByteArray out = encodeEnvelope(envelope, layout);
            decodeEnvelope(out);
        } catch (const ArgumentError&) {
        } catch (const FormatError&) {
        }
    }
    return 0;
}
