/*
 * Drives ChunkReader with raw RTMP bytes and compares the messages it rebuilds, their timestamps
 * and its errors with expected values. Bytes go in through feed, and next is called until it
 * yields nothing, which means more input is needed. The reader keeps state for each chunk stream
 * between calls, so tests that need a clean start build a new one. Most inputs are written by hand
 * in hex; the split, stream limit and large message tests take theirs from ChunkWriter, which ties
 * the two classes together.
 */
#include "support/Hex.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/ChunkReader.h"
#include "platform/rtmp/protocol/ChunkWriter.h"
#include "platform/rtmp/protocol/ControlMessages.h"

#include <gtest/gtest.h>
#include <random>

using testsupport::hex;

using namespace platform::rtmp;

namespace {

// Drains all complete messages after one feed. The caller keeps the reader, so partial messages
// and the chunk size carry over to its next call; if next throws, the messages collected so far
// are lost with the vector.
std::vector<Message> readAll(ChunkReader& r, const QByteArray& bytes) {
    r.feed(bytes);
    std::vector<Message> out;
    while (auto m = r.next())
        out.push_back(std::move(*m));
    return out;
}

std::vector<Message> readAll(const QByteArray& bytes) {
    ChunkReader r;
    return readAll(r, bytes);
}

// The step of 7 makes the pattern repeat only after 256 bytes, so a lost, repeated or swapped
// 128-byte chunk changes the result. Different seeds give payloads that differ at each position,
// which exposes bytes mixed between streams.
QByteArray filler(int n, char seed = 1) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(seed + i * 7);
    return b;
}

} // namespace

TEST(ChunkReader, BasicHeaderForms) {
    struct Case {
        const char* header;
        quint32 csid;
    } cases[] = {{"03", 3},         {"00 00", 64},     {"00 FF", 319},
                 {"01 00 01", 320}, {"01 2D 01", 365}, {"01 FF FF", 65599}};
    // Low six bits of 0 mean one more byte, and csid = 64 + byte; a value of 1 means two more, low
    // byte first. For 01 2D 01 that is 64 + 45 + 1 * 256 = 365.
    for (const auto& c : cases) {
        // fmt 0, t=0, length 1, type 8, msid 1
        const auto msgs = readAll(hex(c.header) + hex("00 00 00 00 00 01 08 01 00 00 00 AA"));
        ASSERT_EQ(msgs.size(), 1u) << c.header;
        EXPECT_EQ(msgs[0].csid, c.csid) << c.header;
        EXPECT_EQ(msgs[0].payload, hex("AA"));
    }
}

TEST(ChunkReader, ProtocolVectors) {
    // The control message vectors decode to their fields, and Set Chunk Size takes effect.
    ChunkReader r;
    // The reader applies the new size itself and still returns the message, so callers see it too.
    auto msgs = readAll(r, hex("02 00 00 00 00 00 04 01 00 00 00 00 00 00 10 00"));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_TRUE(msgs[0].is(MessageType::SetChunkSize));
    EXPECT_EQ(r.chunkSize(), 4096u);

    struct Case {
        const char* bytes;
        MessageType type;
        quint32 value;
    } cases[] = {
        {"02 00 00 00 00 00 04 05 00 00 00 00 00 26 25 A0", MessageType::WindowAckSize, 2500000},
        {"02 00 00 00 00 00 05 06 00 00 00 00 00 26 25 A0 02", MessageType::SetPeerBandwidth, 2500000},
        {"02 00 00 00 00 00 04 03 00 00 00 00 00 26 25 A0", MessageType::Acknowledgement, 2500000},
    };
    for (const auto& c : cases) {
        msgs = readAll(hex(c.bytes));
        ASSERT_EQ(msgs.size(), 1u) << c.bytes;
        EXPECT_EQ(msgs[0].messageType(), c.type);
        EXPECT_EQ(msgs[0].csid, 2u);
        EXPECT_EQ(control::readU32(msgs[0]), c.value);
    }
    EXPECT_EQ(control::readPeerBandwidth(readAll(hex(cases[1].bytes))[0]).limit, BandwidthLimit::Dynamic);
}

TEST(ChunkReader, Type2HeaderAddsDeltaAndKeepsTheRest) {
    const QByteArray a = filler(32), b = filler(32, 9);
    // 84 is type 2 on chunk stream 4, and its three bytes are a delta: 1000 + 0x14 = 1020. Length,
    // type and message stream come from the first header.
    const auto msgs = readAll(hex("04 00 03 E8 00 00 20 08 01 00 00 00") + a + hex("84 00 00 14") + b);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0], (Message{4, 1000, 8, 1, a}));
    EXPECT_EQ(msgs[1], (Message{4, 1020, 8, 1, b}));
}

TEST(ChunkReader, Type1HeaderChangesLengthAndType) {
    // 46 is type 1 on chunk stream 6: delta 0x28 gives 10 + 40 = 50, and length 0x1F4 is 500, sent
    // as 128 + 128 + 128 + 116. The message stream id is absent from this header and must be kept
    // from the type-0 one.
    const auto msgs =
        readAll(hex("06 00 00 0A 00 00 02 09 01 00 00 00 17 00") + hex("46 00 00 28 00 01 F4 09") +
                filler(128) + hex("C6") + filler(128) + hex("C6") + filler(128) + hex("C6") + filler(116));
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[1].timestamp, 50u);
    EXPECT_EQ(msgs[1].payload.size(), 500);
    EXPECT_EQ(msgs[1].streamId, 1u);
}

TEST(ChunkReader, Type3HeaderStartsNewMessageWithSameDelta) {
    // After a type-0 header the delta a type-3 message repeats is that header's absolute time.
    const auto msgs = readAll(hex("04 00 00 0A 00 00 01 08 01 00 00 00 01") + hex("C4 02") +
                              hex("84 00 00 05 03") + hex("C4 04"));
    ASSERT_EQ(msgs.size(), 4u);
    EXPECT_EQ(msgs[0].timestamp, 10u);
    EXPECT_EQ(msgs[1].timestamp, 20u);
    EXPECT_EQ(msgs[2].timestamp, 25u);
    EXPECT_EQ(msgs[3].timestamp, 30u);
    EXPECT_EQ(msgs[3].payload, hex("04"));
}

TEST(ChunkReader, ExtendedTimestampOnContinuationChunks) {
    const QByteArray body = filler(300);
    // FF FF FF in the timestamp field says that the real value follows the header in four bytes,
    // here 01 00 00 00.
    const QByteArray head = hex("06 FF FF FF 00 01 2C 09 01 00 00 00 01 00 00 00");
    // With the extended field repeated on the type-3 chunks, as the writer does...
    auto msgs = readAll(head + body.left(128) + hex("C6 01 00 00 00") + body.mid(128, 128) +
                        hex("C6 01 00 00 00") + body.mid(256));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].timestamp, 0x01000000u);
    EXPECT_EQ(msgs[0].payload, body);
    // ...and without, as some encoders do.
    msgs = readAll(head + body.left(128) + hex("C6") + body.mid(128, 128) + hex("C6") + body.mid(256));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].payload, body);
}

TEST(ChunkReader, ExtendedDeltaIsADelta) {
    // Type 2 with an extended delta of 0x01000000 after a base of 100.
    const auto msgs = readAll(hex("04 00 00 64 00 00 01 08 01 00 00 00 01") +
                              hex("84 FF FF FF 01 00 00 00 02") + hex("C4 01 00 00 00 03"));
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[1].timestamp, 100u + 0x01000000u);
    EXPECT_EQ(msgs[2].timestamp, 100u + 2 * 0x01000000u);
}

TEST(ChunkReader, TimestampsWrapAt32Bits) {
    // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10, which is a valid time and not an error.
    const auto msgs =
        readAll(hex("04 FF FF FF 00 00 01 08 01 00 00 00 FF FF FF F0 01") + hex("84 00 00 20 02"));
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].timestamp, 0xFFFFFFF0u);
    EXPECT_EQ(msgs[1].timestamp, 0x10u);
}

TEST(ChunkReader, CommandSplitAtChunkSize) {
    const QByteArray body = filler(200);
    // C3 arrives while 72 of the 200 bytes are still due, so it continues the message and adds no
    // time.
    const auto msgs =
        readAll(hex("03 00 00 00 00 00 C8 14 00 00 00 00") + body.left(128) + hex("C3") + body.mid(128));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], (Message{3, 0, 20, 0, body}));
}

TEST(ChunkReader, InterleavedChunkStreams) {
    const QByteArray a = filler(200, 3), v = filler(150, 5);
    // Each chunk stream needs its own partial buffer. Messages come out in the order they
    // complete: the last 72 bytes of a arrive before the last 22 of v.
    const auto msgs = readAll(hex("04 00 00 00 00 00 C8 08 01 00 00 00") + a.left(128) +
                              hex("06 00 00 00 00 00 96 09 01 00 00 00") + v.left(128) + hex("C4") +
                              a.mid(128) + hex("C6") + v.mid(128));
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].payload, a);
    EXPECT_EQ(msgs[1].payload, v);
}

TEST(ChunkReader, SetChunkSizeAppliesToTheFollowingChunksOfTheSameRead) {
    const QByteArray body = filler(300);
    // Both messages arrive in one feed, so the size of 256 must take effect while parsing, before
    // the next header is read. With the default of 128, body byte 128 would be taken for a chunk
    // header.
    const auto msgs =
        readAll(hex("02 00 00 00 00 00 04 01 00 00 00 00 00 00 01 00") +
                hex("03 00 00 00 00 01 2C 14 00 00 00 00") + body.left(256) + hex("C3") + body.mid(256));
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[1].payload, body);
}

TEST(ChunkReader, AbortDiscardsThePartialMessage) {
    const QByteArray body = filler(50);
    // Chunk stream 4 has 128 of 200 bytes when the Abort on chunk stream 2 names it. Without that
    // discard, the following type-0 header would be an error inside an incomplete message.
    const auto msgs = readAll(hex("04 00 00 00 00 00 C8 08 01 00 00 00") + filler(128) +
                              hex("02 00 00 00 00 00 04 02 00 00 00 00 00 00 00 04") +
                              hex("04 00 00 05 00 00 32 08 01 00 00 00") + body);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_TRUE(msgs[0].is(MessageType::Abort));
    EXPECT_EQ(msgs[1].payload, body);
    EXPECT_EQ(msgs[1].timestamp, 5u);
}

TEST(ChunkReader, ZeroLengthMessage) {
    // A message of length 0 is complete once its header is read, so C3 begins a second empty
    // message instead of continuing the first.
    const auto msgs = readAll(hex("03 00 00 00 00 00 00 14 00 00 00 00") + hex("C3"));
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_TRUE(msgs[1].payload.isEmpty());
}

// Whatever way the bytes are split, the same messages come out: a writer's output for a mix of
// chunk streams, sizes, extended timestamps, wraps and chunk size changes, fed in random slices.
TEST(ChunkReader, ReassemblesAcrossArbitrarySplits) {
    // The fixed seed gives the same messages and slices on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    ChunkWriter w;
    QByteArray wire;
    std::vector<Message> sent;
    // The second clock starts 256 below the 32-bit wrap, and the third just below 0xFFFFFF, where
    // extended timestamps begin. The chunk stream ids beneath cover the one-, two- and three-byte
    // basic headers.
    quint32 ts[4] = {0, 0xFFFFFF00u, 0x00FFFFF0u, 5};
    const quint32 csids[4] = {3, 4, 100, 400};
    for (int i = 0; i < 300; ++i) {
        if (i % 97 == 50) {
            const quint32 size = i % 2 ? 4096 : 77;
            const Message scs = control::setChunkSize(size);
            // The announcement must be written before the writer switches, because the reader
            // changes its size only after reading that message. At i = 50 and 244 the size becomes
            // 77, at 147 it becomes 4096.
            w.write(wire, scs);
            w.setChunkSize(size);
            sent.push_back(scs);
            continue;
        }
        const int k = int(rng() % 4);
        // The third clock jumps by a full extended delta each time; the others stand still about a
        // third of the time, which gives repeated timestamps and changing deltas.
        const quint32 step = k == 2 ? 0x01000000u : rng() % 3 == 0 ? 0 : rng() % 100;
        ts[k] += step;
        Message m{csids[k], ts[k], quint8(k == 0 ? 20 : 8 + k % 2), quint32(k == 0 ? 0 : 1),
                  filler(int(rng() % 700), char(i))};
        w.write(wire, m);
        sent.push_back(m);
    }
    for (int round = 0; round < 3; ++round) {
        ChunkReader r;
        std::vector<Message> got;
        for (qsizetype pos = 0; pos < wire.size();) {
            // Round 0 feeds single bytes, round 1 up to 20 and round 2 up to 3000, so cuts fall
            // inside headers as well as payloads. The last slice is clamped to what remains, while
            // pos may run past the end and stop the loop.
            const qsizetype n = round == 0 ? 1 : qsizetype(1 + rng() % (round == 1 ? 20 : 3000));
            r.feed(QByteArrayView(wire).sliced(pos, qMin(n, wire.size() - pos)));
            pos += n;
            while (auto m = r.next())
                got.push_back(std::move(*m));
        }
        ASSERT_EQ(got.size(), sent.size()) << "round " << round;
        for (size_t i = 0; i < sent.size(); ++i)
            ASSERT_EQ(got[i], sent[i]) << "message " << i << " round " << round;
        EXPECT_EQ(r.pendingPayloadBytes(), 0);
        EXPECT_EQ(r.buffered(), 0);
    }
}

TEST(ChunkReader, MalformedInputGivesAClearError) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* mentions;
    } cases[] = {
        {"type 3 on an unknown chunk stream", hex("C5 00"), "csid 5: type-3 header without"},
        {"type 2 on an unknown chunk stream", hex("85 00 00 01 00"), "csid 5: type-2 header without"},
        {"new header inside a message",
         hex("03 00 00 00 00 00 C8 14 00 00 00 00") + filler(128) +
             hex("03 00 00 00 00 00 01 14 00 00 00 00"),
         "type-0 header inside an incomplete message"},
        {"chunk size 0", hex("02 00 00 00 00 00 04 01 00 00 00 00 00 00 00 00"), "invalid chunk size 0"},
        {"chunk size with the top bit", hex("02 00 00 00 00 00 04 01 00 00 00 00 80 00 00 01"),
         "invalid chunk size"},
        {"short Set Chunk Size", hex("02 00 00 00 00 00 02 01 00 00 00 00 00 10"),
         "Set Chunk Size payload of 2 bytes"},
        {"short Abort", hex("02 00 00 00 00 00 01 02 00 00 00 00 00"), "Abort payload of 1 bytes"},
        {"message over the size limit", hex("03 00 00 00 C0 00 01 14 00 00 00 00"),
         "exceeds the limit of 12582912"},
    };
    // The oversized case declares 0xC00001 = 12582913 bytes, one over the limit, and sends no
    // payload: the header alone must raise the error.
    for (const auto& c : cases) {
        ChunkReader r;
        try {
            readAll(r, c.bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const platform::FormatError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1StringView(c.mentions)))
                << c.name << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1StringView("at input byte"))) << c.name;
        }
        // A failed reader stays failed instead of parsing on from a wrong place.
        EXPECT_TRUE(r.failed()) << c.name;
        EXPECT_THROW(r.next(), platform::FormatError) << c.name;
    }
}

TEST(ChunkReader, TruncatedInputWaitsWithoutError) {
    const QByteArray whole =
        hex("06 FF FF FF 00 01 2C 09 01 00 00 00 01 00 00 00") + filler(128) + hex("C6 01 00 00 00");
    // The input holds 128 of the 300 payload bytes, so each prefix, even one cut inside a header
    // or an extended timestamp, must be treated as unfinished input.
    for (int n = 0; n < whole.size(); ++n) {
        ChunkReader r;
        EXPECT_TRUE(readAll(r, whole.left(n)).empty());
        EXPECT_FALSE(r.failed());
    }
}

TEST(ChunkReader, LimitOnChunkStreams) {
    ChunkReader r;
    QByteArray wire;
    // A new writer for each id makes each message start with a type-0 header. All these messages
    // complete, so the limit counts chunk streams seen and not messages in progress. Id 1000 must
    // stay outside this range for the last write to be one stream too many.
    for (int i = 0; i < limits::kMaxChunkStreams; ++i) {
        ChunkWriter w;
        w.write(wire, Message{quint32(3 + i), 0, 8, 1, hex("01")});
    }
    EXPECT_EQ(readAll(r, wire).size(), size_t(limits::kMaxChunkStreams));
    ChunkWriter w;
    try {
        readAll(r, w.write(Message{1000, 0, 8, 1, hex("01")}));
        FAIL() << "no error";
    } catch (const platform::FormatError& e) {
        EXPECT_TRUE(
            e.message().contains(QStringLiteral("more than %1 chunk streams").arg(limits::kMaxChunkStreams)))
            << e.message().toStdString();
    }
}

TEST(ChunkReader, ALargeRoomsKeyFrameIsReadWhole) {
    // One server call of 4.75 MB (5,000 members and 10,000 chat lines), in the server's chunks.
    ChunkWriter w;
    w.setChunkSize(4096);
    ChunkReader r;
    // No Set Chunk Size message is on the wire here, so both ends have to be set to the same size
    // by hand.
    r.setChunkSize(4096);
    const Message bulk{3, 0, 17, 0, filler(4'753'168)};
    const auto got = readAll(r, w.write(bulk));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, bulk.payload);
    EXPECT_EQ(r.pendingPayloadBytes(), 0);
}

TEST(ChunkReader, LimitOnPendingBytes) {
    // Messages just under the size limit, left incomplete on several chunk streams at once.
    ChunkReader r;
    // One chunk now carries 1 MiB, so each pass adds that much pending payload to a new chunk
    // stream without completing a message.
    r.setChunkSize(1 << 20);
    const quint32 size = limits::kMaxMessageSize;
    const QByteArray part(1 << 20, 'x');
    QByteArray wire;
    bool failed = false;
    for (int i = 0; i < 32 && !failed; ++i) {
        QByteArray head = hex("00 00 00 00 00 00 00 09 01 00 00 00");
        // Ids 3 to 34 fit in the low six bits, which keeps the header type 0 in one byte; bytes 4
        // to 6 hold the length, high byte first.
        head[0] = char(3 + i);
        head[4] = char(size >> 16);
        head[5] = char(size >> 8);
        head[6] = char(size);
        try {
            r.feed(head + part);
            while (r.next()) {
            }
        } catch (const platform::FormatError& e) {
            failed = true;
            EXPECT_TRUE(
                e.message().contains(QStringLiteral("more than %1 bytes").arg(limits::kMaxPendingBytes)));
        }
        // Checked after the failing feed too: the limit has to be enforced before the payload is
        // stored, not after.
        EXPECT_LE(r.pendingPayloadBytes(), limits::kMaxPendingBytes);
    }
    EXPECT_TRUE(failed);
}
