// The chunk reader and the handshake on arbitrary bytes, fed in slices of a size the input picks:
// they may refuse the bytes (FormatError), never crash, hang or keep more than their limits. Every
// message that comes out goes through the decoder the client would use for its type.

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Aggregate.h"
#include "platform/rtmp/protocol/ChunkReader.h"
#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/protocol/ControlMessages.h"
#include "platform/rtmp/protocol/Handshake.h"
#include "platform/rtmp/protocol/ProtocolSession.h"
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include <cstdint>
#include <cstdlib>

using namespace platform::rtmp;

namespace {

void decode(const Message& m, int depth = 0) {
    try {
        if (isCommand(m))
            (void)decodeCommand(m);
        else if (isData(m))
            (void)decodeData(m);
        else if (isSharedObject(m))
            (void)SharedObjectMessage::decode(m);
        else if (m.is(MessageType::UserControl))
            (void)UserControlEvent::parse(m.payload);
        else if (m.is(MessageType::SetPeerBandwidth))
            (void)control::readPeerBandwidth(m);
        else if (m.is(MessageType::Aggregate) && depth == 0)
            for (const Message& part : splitAggregate(m))
                decode(part, 1);
    } catch (const platform::FormatError&) {
    }
}

void checkLimits(const ChunkReader& r) {
    if (r.pendingPayloadBytes() > limits::kMaxPendingBytes || r.chunkStreamCount() > limits::kMaxChunkStreams)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int slice = 1 + data[0] % 97;
    const bool throughSession = data[0] & 0x80;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    if (!throughSession) {
        ChunkReader reader;
        try {
            for (qsizetype pos = 0; pos < bytes.size(); pos += slice) {
                reader.feed(QByteArrayView(bytes).sliced(pos, qMin<qsizetype>(slice, bytes.size() - pos)));
                while (auto m = reader.next()) {
                    decode(*m);
                    checkLimits(reader);
                }
                checkLimits(reader);
            }
        } catch (const platform::FormatError&) {
        }
        return 0;
    }

    // A server session past a well-formed handshake, so the input reaches the chunk stream with the
    // session's own handling (acknowledgements, pings, window, bandwidth) in play; and a client
    // handshake fed the raw input.
    ProtocolSession server(ProtocolSession::Role::Server, [] { return 0u; });
    try {
        QByteArray hello(1 + 2 * Handshake::kPacketSize, '\0');
        hello[0] = 3;
        server.receive(hello);
        for (qsizetype pos = 0; pos < bytes.size(); pos += slice) {
            server.receive(QByteArrayView(bytes).sliced(pos, qMin<qsizetype>(slice, bytes.size() - pos)));
            while (auto m = server.next())
                decode(*m);
            (void)server.takeOutput();
        }
    } catch (const platform::FormatError&) {
    }
    Handshake client(Handshake::Role::Client, [] { return 0u; });
    (void)client.start();
    try {
        client.feed(bytes);
        (void)client.takeOutput();
        (void)client.takeRemainder();
    } catch (const platform::FormatError&) {
    }
    return 0;
}
