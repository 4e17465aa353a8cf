/*
 * Checks the exact bytes ChunkWriter produces: basic header forms, message headers, continuation
 * chunks and control messages. The writer remembers the last message on each chunk stream and
 * picks the shortest header that still describes the next one, so results depend on the order of
 * writes. Tests of that choice share one writer, while tests of a single message build a new one
 * to get a type-0 header.
 */
#include "support/Hex.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/ChunkWriter.h"
#include "platform/rtmp/protocol/ControlMessages.h"

#include <gtest/gtest.h>

using testsupport::hex;
using testsupport::toHex;

using namespace platform::rtmp;

TEST(ChunkWriter, WireVectors) {
    ChunkWriter w;
    // A full header is 12 bytes here: one for the basic header and 11 for time, length, type and
    // message stream, the last being low byte first.
    EXPECT_EQ(toHex(w.write(Message{4, 1000, 8, 1, QByteArray(32, 'a')}).left(12)),
              toHex(hex("04 00 03 E8 00 00 20 08 01 00 00 00")));
    EXPECT_EQ(toHex(w.write(Message{4, 1020, 8, 1, QByteArray(32, 'a')}).left(4)), toHex(hex("84 00 00 14")));

    EXPECT_EQ(toHex(w.write(Message{6, 10, 9, 1, QByteArray(2, 'v')}).left(12)),
              toHex(hex("06 00 00 0A 00 00 02 09 01 00 00 00")));
    // The length changed from 2 to 500, so type 1 is needed; its time field is the delta 50 - 10 =
    // 0x28.
    EXPECT_EQ(toHex(w.write(Message{6, 50, 9, 1, QByteArray(500, 'v')}).left(8)),
              toHex(hex("46 00 00 28 00 01 F4 09")));

    // The time does not fit below 0xFFFFFF, so four extra bytes follow the header and are repeated
    // on both continuation chunks, each then costing 1 + 4 bytes. Readers that expect the repeated
    // field would otherwise take payload for it.
    const QByteArray ext = w.write(Message{8, 0x01000000, 9, 1, QByteArray(300, 'x')});
    EXPECT_EQ(toHex(ext.left(16)), toHex(hex("08 FF FF FF 00 01 2C 09 01 00 00 00 01 00 00 00")));
    EXPECT_EQ(toHex(ext.mid(16 + 128, 5)), toHex(hex("C8 01 00 00 00")));
    EXPECT_EQ(ext.size(), 16 + 300 + 2 * 5);

    const QByteArray cmd = w.write(Message{3, 0, 20, 0, QByteArray(200, 'c')});
    EXPECT_EQ(toHex(cmd.left(12)), toHex(hex("03 00 00 00 00 00 C8 14 00 00 00 00")));
    EXPECT_EQ(cmd.at(12 + 128), char(0xC3));
    EXPECT_EQ(cmd.size(), 12 + 200 + 1);

    struct Case {
        Message m;
        const char* bytes;
    } control[] = {
        {control::setChunkSize(4096), "02 00 00 00 00 00 04 01 00 00 00 00 00 00 10 00"},
        {control::windowAckSize(2500000), "02 00 00 00 00 00 04 05 00 00 00 00 00 26 25 A0"},
        {control::setPeerBandwidth(2500000, BandwidthLimit::Dynamic),
         "02 00 00 00 00 00 05 06 00 00 00 00 00 26 25 A0 02"},
        {control::acknowledgement(2500000), "02 00 00 00 00 00 04 03 00 00 00 00 00 26 25 A0"},
        {control::userControl(UserControlEvent::streamBegin(1)),
         "02 00 00 00 00 00 06 04 00 00 00 00 00 00 00 00 00 01"},
        {control::userControl(UserControlEvent::pingResponse(0x1234)),
         "02 00 00 00 00 00 06 04 00 00 00 00 00 07 00 00 12 34"},
        {control::userControl(UserControlEvent::setBufferLength(1, 3000)),
         "02 00 00 00 00 00 0A 04 00 00 00 00 00 03 00 00 00 01 00 00 0B B8"},
    };
    for (const auto& c : control)
        EXPECT_EQ(toHex(ChunkWriter().write(c.m)), toHex(hex(c.bytes)));
}

TEST(ChunkWriter, ChoosesTheHeaderType) {
    struct Step {
        quint32 timestamp;
        quint8 type;
        int length;
        quint32 streamId;
        int fmt;
    } steps[] = {
        {0, 8, 10, 1, 0},  // first on the chunk stream
        {20, 8, 10, 1, 2}, // right after type 0 a type 3 would be read differently by peers
        {40, 8, 10, 1, 3}, // the delta of the type-2 header repeats
        {60, 8, 10, 1, 3},          {70, 8, 10, 1, 2}, // new delta
        {90, 8, 11, 1, 1},                             // length changes
        {110, 8, 11, 1, 3},                            // a type-1 header's delta repeats too
        {130, 9, 11, 1, 1},                            // type changes
        {130, 9, 11, 2, 0},                            // message stream changes
        {120, 9, 11, 2, 0},                            // time goes backwards
        {0xFFFFFFF0u, 9, 11, 2, 0},                    // far ahead reads as backwards in serial arithmetic
        {0x00000010u, 9, 11, 2, 2},                    // wraps forward: a delta of 0x20
    };
    ChunkWriter w;
    // The writer must live across all steps, since each expected type follows from the step
    // before. The top two bits of the first byte are the header type.
    for (const auto& s : steps) {
        const QByteArray out =
            w.write(Message{5, s.timestamp, s.type, s.streamId, QByteArray(s.length, 'p')});
        EXPECT_EQ(uchar(out[0]) >> 6, s.fmt) << "t=" << s.timestamp;
    }
}

TEST(ChunkWriter, BasicHeaderForms) {
    struct Case {
        quint32 csid;
        const char* header;
    } cases[] = {{3, "03"},         {63, "3F"},        {64, "00 00"},      {319, "00 FF"},
                 {320, "01 00 01"}, {365, "01 2D 01"}, {65599, "01 FF FF"}};
    // The values sit on the edges of the forms: 63 is the last one-byte id, 64 + 255 = 319 the
    // last two-byte id, and 64 + 65535 = 65599 the largest possible.
    for (const auto& c : cases) {
        const QByteArray h = hex(c.header);
        EXPECT_EQ(toHex(ChunkWriter().write(Message{c.csid, 0, 8, 1, {}}).left(h.size())), toHex(h));
    }
    // Id 1 cannot be sent because that value in the low six bits announces the three-byte form;
    // 65600 is one past the largest id.
    EXPECT_THROW(ChunkWriter().write(Message{1, 0, 8, 1, {}}), platform::ArgumentError);
    EXPECT_THROW(ChunkWriter().write(Message{65600, 0, 8, 1, {}}), platform::ArgumentError);
    EXPECT_THROW(ChunkWriter().setChunkSize(0), platform::ArgumentError);
}
