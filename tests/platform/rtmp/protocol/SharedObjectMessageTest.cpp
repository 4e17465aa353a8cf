/*
 * Checks the shared object message codec against fixed bytes, by round trips and with broken
 * input. Each message is a name, a version, flags and four more header bytes, followed by events
 * that carry their own type and length. The tests build events through the factory functions,
 * encode them into a Message and decode that again. Malformed payloads must end in a FormatError
 * whose text names the shared object message.
 */
#include "support/Hex.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include <gtest/gtest.h>

using testsupport::hex;
using testsupport::toHex;

using namespace platform::rtmp;
using platform::amf::Value;
using E = SharedObjectEventType;

namespace {
SharedObjectMessage so1(SharedObjectEvent e) {
    return SharedObjectMessage{"so1", 0, 0, {std::move(e)}};
}
} // namespace

TEST(SharedObjectMessage, WireVectors) {
    struct Case {
        const char* name;
        SharedObjectMessage message;
        const char* bytes;
    } cases[] = {
        {"use", so1(SharedObjectEvent::simple(E::Use)),
         "00 03 73 6F 31 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00"},
        {"request change", so1(SharedObjectEvent::change(E::RequestChange, {{"x", 1.0}})),
         "00 03 73 6F 31 00 00 00 00 00 00 00 00 00 00 00 00 03 00 00 00 0C 00 01 78 00 3F F0 00 00 00 00 00 "
         "00"},
        {"send message", so1(SharedObjectEvent::sendMessage("hello", {"a"})),
         "00 03 73 6F 31 00 00 00 00 00 00 00 00 00 00 00 00 06 00 00 00 0C 02 00 05 68 65 6C 6C 6F 02 00 01 "
         "61"},
    };
    // In the "request change" bytes, 00 03 73 6F 31 is the name, twelve zero bytes finish the
    // header, and 03 is the event type. The length 0C covers three bytes for the key "x" and nine
    // for the AMF0 number 1.0, twelve in all.
    for (const auto& c : cases) {
        const Message m = c.message.encode(ObjectEncoding::Amf0);
        EXPECT_EQ(m.type, 19);
        EXPECT_EQ(toHex(m.payload), toHex(hex(c.bytes))) << c.name;
        const auto back = SharedObjectMessage::decode(m);
        EXPECT_EQ(back.name, "so1");
        ASSERT_EQ(back.events.size(), 1);
        EXPECT_EQ(back.events[0].type, c.message.events[0].type);
    }
    const auto send = SharedObjectMessage::decode(cases[2].message.encode(ObjectEncoding::Amf0)).events[0];
    EXPECT_EQ(send.handler, "hello");
    EXPECT_EQ(send.args, QList<Value>{"a"});

    // A captured Remove event, behind a header of our own.
    const auto removed = SharedObjectMessage::decode(
        Message{3, 0, 19, 0,
                hex("00 03 73 6F 31 00 00 00 05 00 00 00 02 00 00 00 00 09 00 00 00 05 00 03 66 6F 6F")});
    // The header reads as version 00 00 00 05, then flags 00 00 00 02, which persistent() reports
    // as true.
    EXPECT_EQ(removed.version, 5u);
    EXPECT_TRUE(removed.persistent());
    ASSERT_EQ(removed.events.size(), 1);
    EXPECT_TRUE(removed.events[0].is(E::Remove));
    // A Remove carries only a name, which is handed over as the key of a property.
    EXPECT_EQ(removed.events[0].properties[0].first, "foo");
}

TEST(SharedObjectMessage, ChangeWithSeveralPairsAndUnknownEvents) {
    // Use Success, Clear, one Change holding two pairs, an unknown event 12, a Status.
    SharedObjectMessage so{"users_so", 3, 0, {}};
    so.events = {SharedObjectEvent::simple(E::UseSuccess), SharedObjectEvent::simple(E::Clear),
                 SharedObjectEvent::change(E::Change, {{"a", 1.0}, {"b", "two"}}),
                 SharedObjectEvent::unknown(12, hex("01 02")),
                 SharedObjectEvent::status("SharedObject.BadPersistence", "error")};
    // decode() gets nothing but the message, so the type has to tell it which encoding was used:
    // 16 for AMF3, 19 for AMF0.
    for (auto enc : {ObjectEncoding::Amf0, ObjectEncoding::Amf3}) {
        const Message m = so.encode(enc);
        EXPECT_EQ(m.type, enc == ObjectEncoding::Amf3 ? 16 : 19);
        const auto back = SharedObjectMessage::decode(m);
        // All five events must come back. The unknown one sits before the Status, so its length
        // has to be used to step over it.
        ASSERT_EQ(back.events.size(), 5);
        EXPECT_EQ(back.version, 3u);
        const auto& change = back.events[2];
        ASSERT_EQ(change.properties.size(), 2);
        EXPECT_EQ(change.properties[1].first, "b");
        EXPECT_EQ(change.properties[1].second, Value("two"));
        EXPECT_EQ(back.events[3].raw, hex("01 02"));
        EXPECT_EQ(back.events[4].code, "SharedObject.BadPersistence");
        EXPECT_EQ(back.events[4].level, "error");
    }
}

TEST(SharedObjectMessage, Malformed) {
    // Each row breaks one layer. The first promises a three-byte name and holds two bytes of it,
    // the second has ten of the twelve header bytes after the name, and the third claims 0x1000
    // bytes of event data with one byte left. In the last two the lengths fit, but the event's
    // content does not.
    const char* cases[] = {
        "00 03 73 6F",                                                                // name cut short
        "00 03 73 6F 31 00 00 00 00 00 00 00 00 00 00",                               // header cut short
        "00 03 73 6F 31 00 00 00 00 00 00 00 00 00 00 00 00 04 00 00 10 00 00",       // event longer than the
                                                                                      // message
        "00 03 73 6F 31 00 00 00 00 00 00 00 00 00 00 00 00 04 00 00 00 03 00 01 78", // pair without value
        "00 03 73 6F 31 00 00 00 00 00 00 00 00 00 00 00 00 06 00 00 00 01 05",       // handler not a string
    };
    for (const char* c : cases) {
        try {
            SharedObjectMessage::decode(Message{3, 0, 19, 0, hex(c)});
            ADD_FAILURE() << c;
        } catch (const platform::FormatError& e) {
            EXPECT_TRUE(e.message().startsWith("RTMP shared object message")) << e.message().toStdString();
        }
    }
}
