/*
 * Checks that commands and data messages turn into the expected AMF payloads and back, in both
 * AMF0 and AMF3 framing. encodeCommand and encodeData pick the message type from the encoding, and
 * decodeCommand and decodeData pick the framing from the message type. Further tests cover how
 * long decoded values live compared with the decoder's reference tables, and which error a
 * malformed payload gives.
 */
#include "support/Hex.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/ChunkWriter.h"
#include "platform/rtmp/protocol/CommandMessage.h"

#include <gtest/gtest.h>
#include <optional>

using testsupport::hex;
using testsupport::toHex;

using namespace platform::rtmp;
using platform::amf::Value;

TEST(CommandMessage, EncodesTheWireVectors) {
    // In AMF0, 02 starts a string with a two-byte length, 00 an eight-byte double and 05 is null.
    // A command is its name, transaction id and command object, then the arguments. The type 17
    // form puts a 00 byte in front and marks its AMF3 argument with 11; there 06 03 61 is the
    // string "a", as 03 is length 1 shifted left with the low bit set.
    struct Case {
        const char* name;
        Command command;
        ObjectEncoding encoding;
        const char* payload;
    } cases[] = {
        {"createStream",
         {"createStream", 2, nullptr, {}},
         ObjectEncoding::Amf0,
         "02 00 0C 63 72 65 61 74 65 53 74 72 65 61 6D 00 40 00 00 00 00 00 00 00 05"},
        {"_result",
         {"_result", 2, nullptr, {1.0}},
         ObjectEncoding::Amf0,
         "02 00 07 5F 72 65 73 75 6C 74 00 40 00 00 00 00 00 00 00 05 00 3F F0 00 00 00 00 00 00"},
        {"connect",
         {"connect",
          1,
          Value::object({{"app", "live"}, {"tcUrl", "rtmp://h/live"}, {"objectEncoding", 0.0}}),
          {}},
         ObjectEncoding::Amf0,
         "02 00 07 63 6F 6E 6E 65 63 74 00 3F F0 00 00 00 00 00 00 03 00 03 61 70 70 02 00 04 6C 69 76 65 00 "
         "05 74 63 "
         "55 72 6C 02 00 0D 72 74 6D 70 3A 2F 2F 68 2F 6C 69 76 65 00 0E 6F 62 6A 65 63 74 45 6E 63 6F 64 69 "
         "6E 67 00 "
         "00 00 00 00 00 00 00 00 00 00 09"},
        {"play",
         {"play", 0, nullptr, {"s1", -2.0, -1.0, true}},
         ObjectEncoding::Amf0,
         "02 00 04 70 6C 61 79 00 00 00 00 00 00 00 00 00 05 02 00 02 73 31 00 C0 00 00 00 00 00 00 00 00 BF "
         "F0 00 00 "
         "00 00 00 00 01 01"},
        {"publish",
         {"publish", 0, nullptr, {"s1", "live"}},
         ObjectEncoding::Amf0,
         "02 00 07 70 75 62 6C 69 73 68 00 00 00 00 00 00 00 00 00 05 02 00 02 73 31 02 00 04 6C 69 76 65"},
        {"type 17",
         {"test", 0, nullptr, {"a"}},
         ObjectEncoding::Amf3,
         "00 02 00 04 74 65 73 74 00 00 00 00 00 00 00 00 00 05 11 06 03 61"},
    };
    for (const auto& c : cases) {
        const Message m = encodeCommand(c.command, c.encoding);
        EXPECT_EQ(toHex(m.payload), toHex(hex(c.payload))) << c.name;
        EXPECT_EQ(m.type, c.encoding == ObjectEncoding::Amf3 ? 17 : 20) << c.name;
        // And back.
        const Command d = decodeCommand(m);
        EXPECT_EQ(d.name, c.command.name);
        EXPECT_EQ(d.transactionId, c.command.transactionId);
        EXPECT_EQ(d.args.size(), c.command.args.size()) << c.name;
    }
    // The command goes out on chunk stream 3 with type 0x14 = 20 and length 0x19 = 25, the size of
    // the payload above.
    EXPECT_EQ(toHex(ChunkWriter().write(encodeCommand(cases[0].command, ObjectEncoding::Amf0)).left(12)),
              toHex(hex("03 00 00 00 00 00 19 14 00 00 00 00")));
}

TEST(CommandMessage, DecodesBothFramings) {
    const Command c = decodeCommand(
        Message{3, 0, 17, 0, hex("00 02 00 04 74 65 73 74 00 00 00 00 00 00 00 00 00 05 11 06 03 61")});
    EXPECT_EQ(c.name, "test");
    EXPECT_TRUE(c.commandObject.isNull());
    ASSERT_EQ(c.args.size(), 1);
    EXPECT_EQ(c.args[0], Value("a"));
    // AMF3 values of one message share their tables: the second string is a reference to the first.
    const Command shared = decodeCommand(
        Message{3, 0, 17, 0, hex("00 02 00 01 78 00 00 00 00 00 00 00 00 00 05 11 06 05 68 69 11 06 00")});
    ASSERT_EQ(shared.args.size(), 2);
    EXPECT_EQ(shared.args[1], Value("hi"));
}

// A caller may keep the decoder's tables past the values or let them go first: the values (records
// that refer to one shared object, as a room's key frame does) stand on their own either way.
TEST(CommandMessage, DecodedValuesOutliveTheDecoderTablesEitherWay) {
    const Value shared = Value::object({{"Name", "Ann"}, {"Tags", Value::array({"a", "b"})}});
    // Both records hold the same Row, so the second one is where a value depending on the
    // decoder's tables would show.
    const Value records = Value::array(
        {Value::object({{"ID", 1}, {"Row", shared}}), Value::object({{"ID", 2}, {"Row", shared}})});
    const Message m = encodeCommand(Command{"UpdateEventBulk", 0, nullptr, {records}}, ObjectEncoding::Amf3);
    for (const bool tablesFirst : {true, false}) {
        std::shared_ptr<const void> tables;
        std::optional<Command> c = decodeCommand(m, tables);
        ASSERT_NE(tables, nullptr);
        // The copy of the arguments must outlive the command: after c.reset below, only args and
        // perhaps tables hold the decoded data.
        QList<Value> args = c->args;
        // One pass drops the tables before the values are read; the other keeps them until after
        // args.clear, so both orders of destruction run.
        if (tablesFirst)
            tables.reset();
        c.reset();
        ASSERT_EQ(args.size(), 1) << tablesFirst;
        const Value second = args[0].elements().value(1);
        EXPECT_EQ(second["ID"].toInt(), 2) << tablesFirst;
        EXPECT_EQ(second["Row"]["Name"], Value("Ann")) << tablesFirst;
        EXPECT_EQ(second["Row"]["Tags"].elements().value(1), Value("b")) << tablesFirst;
        args.clear();
        tables.reset();
    }
}

TEST(DataMessage, SetDataFrameVector) {
    const char* bytes = "02 00 0D 40 73 65 74 44 61 74 61 46 72 61 6D 65 02 00 0A 6F 6E 4D 65 74 61 44 61 74 "
                        "61 08 00 00 00 01 "
                        "00 05 77 69 64 74 68 00 40 74 00 00 00 00 00 00 00 00 09";
    // A data message has no transaction id or command object: the handler name is followed
    // directly by the arguments. Here "onMetaData" is args[0], so the array with width is args[1].
    const Message m = encodeData({"@setDataFrame", {"onMetaData", Value::ecmaArray({{"width", 320.0}})}},
                                 ObjectEncoding::Amf0, 1);
    EXPECT_EQ(toHex(m.payload), toHex(hex(bytes)));
    EXPECT_EQ(m.type, 18);
    const DataMessage d = decodeData(Message{5, 0, 18, 1, hex(bytes)});
    EXPECT_EQ(d.handler, "@setDataFrame");
    ASSERT_EQ(d.args.size(), 2);
    EXPECT_EQ(d.args[1]["width"].toInt(), 320);

    // The AMF3 form uses type 15 and, like type 17 for commands, starts its payload with a 00
    // byte.
    const Message amf3 = encodeData({"onVideoInfo", {Value::object({{"w", 320}})}}, ObjectEncoding::Amf3, 1);
    EXPECT_EQ(amf3.type, 15);
    EXPECT_EQ(amf3.payload[0], 0);
    EXPECT_EQ(decodeData(amf3).args[0]["w"].toInt(), 320);
}

TEST(CommandMessage, MalformedPayloads) {
    struct Case {
        const char* name;
        Message m;
        const char* mentions;
    } cases[] = {
        {"name not a string", Message{3, 0, 20, 0, hex("00 3F F0 00 00 00 00 00 00")},
         "command name is not a string"},
        {"no transaction id", Message{3, 0, 20, 0, hex("02 00 01 78")},
         "command \"x\" has no transaction id"},
        {"truncated value", Message{3, 0, 20, 0, hex("02 00 01 78 00 3F F0")}, "AMF decode error"},
        {"empty AMF3 form", Message{3, 0, 17, 7, {}}, "type 17 on stream 7: empty payload"},
        {"empty", Message{3, 0, 20, 0, {}}, "command name is not a string"},
    };
    // The cases stop decoding at successive points: a number marker in place of the name, nothing
    // after the name "x", and a double with 2 of its 8 bytes. An empty type 17 payload has its own
    // error because the leading byte is already absent, while an empty type 20 payload fails at
    // the name.
    for (const auto& c : cases) {
        try {
            decodeCommand(c.m);
            ADD_FAILURE() << c.name;
        } catch (const platform::FormatError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1StringView(c.mentions)))
                << c.name << ": " << e.message().toStdString();
        }
    }
    // 05 is an AMF0 null where the handler name has to be a string.
    EXPECT_THROW(decodeData(Message{5, 0, 18, 1, hex("05")}), platform::FormatError);
}
