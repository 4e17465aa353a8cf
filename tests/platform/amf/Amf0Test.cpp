#include "support/Hex.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/DecodeError.h"

#include <gtest/gtest.h>

using testsupport::hex;
using testsupport::toHex;

using namespace platform::amf;

namespace {

Value typedDynamic(const QString& cls, const QList<Value::Member>& members = {}) {
    return Value::objectWithTraits(std::make_shared<Traits>(Traits{cls, {}, true, false}), {}, members);
}

struct Vector {
    const char* name;
    Value value;
    const char* bytes;
};

std::vector<Vector> vectors() {
    return {
        {"number 1.0", 1.0, "00 3F F0 00 00 00 00 00 00"},
        {"true", true, "01 01"},
        {"string", "app", "02 00 03 61 70 70"},
        {"object", Value::object({{"a", "b"}}), "03 00 01 61 02 00 01 62 00 00 09"},
        {"ECMA array", Value::ecmaArray({{"x", 1.0}}),
         "08 00 00 00 01 00 01 78 00 3F F0 00 00 00 00 00 00 00 00 09"},
        {"strict array", Value::array({1.0}), "0A 00 00 00 01 00 3F F0 00 00 00 00 00 00"},
        {"date epoch", Value::date(0), "0B 00 00 00 00 00 00 00 00 00 00"},
        {"typed object", typedDynamic("T"), "10 00 01 54 00 00 09"},
        {"null, undefined", Value::array({nullptr, Value()}), "0A 00 00 00 02 05 06"},
        {"XML document", Value::xmlDocument("<a/>"), "0F 00 00 00 04 '<a/>'"},
    };
}

} // namespace

TEST(Amf0, TestVectorsDecode) {
    for (const auto& v : vectors()) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Amf0Reader::decode(hex(v.bytes)), v.value);
    }
    EXPECT_EQ(Amf0Reader::decode(hex("11 06 03 61")), Value("a"));
}

TEST(Amf0, TestVectorsEncode) {
    for (const auto& v : vectors()) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(toHex(Amf0Writer::encode(v.value)), toHex(hex(v.bytes)));
    }
    Amf0Writer w;
    w.writeAmf3("a");
    EXPECT_EQ(toHex(w.data()), toHex(hex("11 06 03 61")));
}

TEST(Amf0, KindsAmf0LacksAreConverted) {
    const std::pair<Value, const char*> cases[] = {
        {Value(1), "00 3F F0 00 00 00 00 00 00"}, // integers are numbers
        {Value::typedObject("T", {{"x", 1}}), "10 00 01 54 00 01 78 00 3F F0 00 00 00 00 00 00 00 00 09"},
        {Value::array({"a"}, {{"k", true}}), "08 00 00 00 02 00 01 30 02 00 01 61 00 01 6B 01 01 00 00 09"},
        {Value::byteArray(hex("01")), "11 0C 03 01"}, // via the AMF3 switch
        {Value::xml("<a/>"), "11 0B 09 '<a/>'"},
        {Value::date(0, -60), "0B 00 00 00 00 00 00 00 00 00 00"}, // time zone written as 0
    };
    for (const auto& [value, bytes] : cases)
        EXPECT_EQ(toHex(Amf0Writer::encode(value)), toHex(hex(bytes))) << value.toDebugString().toStdString();
}

TEST(Amf0, DecodeDetails) {
    // The time zone is kept but carries no meaning: the double is UTC.
    const Value date = Amf0Reader::decode(hex("0B 00 00 00 00 00 00 00 00 FF C4"));
    EXPECT_EQ(date.dateValue(), 0.0);
    EXPECT_EQ(date.dateTimezone(), -60);
    // The ECMA count is a hint; the list runs to the end marker.
    EXPECT_EQ(Amf0Reader::decode(hex("08 00 00 00 07 00 01 78 05 00 00 09")),
              Value::ecmaArray({{"x", nullptr}}));
    // An empty name before anything but the end marker is a property called "".
    EXPECT_EQ(Amf0Reader::decode(hex("03 00 00 05 00 00 09")), Value::object({{"", nullptr}}));
    // Long string.
    const QByteArray text(70000, 'x');
    EXPECT_EQ(Amf0Reader::decode(hex("0C 00 01 11 70") + text), Value(QString::fromLatin1(text)));
    EXPECT_EQ(Amf0Writer::encode(QString::fromLatin1(text)), hex("0C 00 01 11 70") + text);
    // "Unsupported" is a placeholder: undefined.
    EXPECT_TRUE(Amf0Reader::decode(hex("0D")).isUndefined());
    // Key order is kept as on the wire.
    EXPECT_EQ(Amf0Reader::decode(hex("03 00 01 62 05 00 01 61 05 00 00 09")).keys(), QStringList({"b", "a"}));
}

TEST(Amf0, RoundTrips) {
    const Value values[] = {
        Value::object(
            {{"level", "status"}, {"code", "NetConnection.Connect.Success"}, {"objectEncoding", 3.0}}),
        typedDynamic("com.example.Row",
                     {{"ID", 5.0}, {"Name", "x"}, {"list", Value::array({1.0, "y", false})}}),
        Value::ecmaArray({{"duration", 0.0}, {"width", 320.0}}),
        Value::array({Value::object(), Value::array({}), Value::date(1.5e12)}),
        Value::array({Value::vector(VectorKind::Int, {1}), Value::dictionary({{"k", 1}})}),
    };
    for (bool references : {false, true}) {
        for (const Value& v : values) {
            SCOPED_TRACE(v.toDebugString().toStdString());
            EXPECT_EQ(Amf0Reader::decode(Amf0Writer::encode(v, {.references = references})), v);
        }
    }
}

TEST(Amf0, ReferencesInOneContext) {
    // [{}, <reference 1>]: the strict array is 0, the object 1.
    const Value v = Amf0Reader::decode(hex("0A 00 00 00 02 03 00 00 09 07 00 01"));
    EXPECT_TRUE(v[0].isSameNode(v[1]));

    // The table runs across the values of one message.
    const QList<Value> message = Amf0Reader::decodeAll(hex("03 00 00 09 07 00 00"));
    ASSERT_EQ(message.size(), 2);
    EXPECT_TRUE(message[0].isSameNode(message[1]));

    // Dates and XML documents take slots too: [date, <ref 1>].
    const Value dates = Amf0Reader::decode(hex("0A 00 00 00 02 0B 00 00 00 00 00 00 00 00 00 00 07 00 01"));
    EXPECT_EQ(dates[1], Value::date(0));

    // An object holding an XML document inline and then by reference (argument array 0, object 1,
    // XML 2), as classic remoting clients send.
    const Value arg = Amf0Reader::decode(
        hex("0A 00 00 00 01 03 00 05 'n_xml' 0F 00 00 00 04 '<a/>' 00 09 'n_xml_ref' 07 00 02 00 00 09"));
    EXPECT_EQ(arg[0]["n_xml_ref"], Value::xmlDocument("<a/>"));

    // The writer sends the same node as a reference only when asked to.
    const Value shared = Value::object({{"a", 1.0}});
    const Value twice = Value::array({shared, shared});
    EXPECT_EQ(toHex(Amf0Writer::encode(twice, {.references = true})),
              toHex(hex("0A 00 00 00 02 03 00 01 61 00 3F F0 00 00 00 00 00 00 00 00 09 07 00 01")));
    EXPECT_EQ(Amf0Writer::encode(twice).size(), 5 + 2 * 16);
}

TEST(Amf0, SelfReferenceIsWeakAndWritable) {
    Value weak;
    {
        const Value v = Amf0Reader::decode(hex("03 00 04 'self' 07 00 00 00 00 09"));
        ASSERT_TRUE(v["self"].isSameNode(v));
        EXPECT_THROW(Amf0Writer::encode(v), platform::ArgumentError);
        EXPECT_EQ(toHex(Amf0Writer::encode(v, {.references = true})),
                  toHex(hex("03 00 04 'self' 07 00 00 00 00 09")));
        weak = v.weakened();
    }
    EXPECT_TRUE(weak.strong().isUndefined()) << "the cyclic graph was not freed";
}

TEST(Amf0, Amf3SwitchIsOneValueAndSharesTablesInTheMessage) {
    // "a" by AMF3, then "a" again by AMF3 string reference, then an AMF0 number: the switch is not
    // sticky, and the AMF3 tables last for the message.
    const QList<Value> values = Amf0Reader::decodeAll(hex("11 06 03 61 11 06 00 00 3F F0 00 00 00 00 00 00"));
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[1], Value("a"));
    EXPECT_EQ(values[2], Value(1.0));
    // A new reader is a new context.
    EXPECT_THROW(Amf0Reader::decode(hex("11 06 00")), DecodeError);
    // AMF3 integers inside AMF0 stay integers.
    EXPECT_EQ(Amf0Reader::decode(hex("11 04 05")), Value(5));
}

TEST(Amf0Limits, NestingDepthAndElementsAndPayload) {
    auto nest = [](int depth) {
        QByteArray b;
        for (int i = 1; i < depth; ++i)
            b += hex("0A 00 00 00 01");
        return b + hex("0A 00 00 00 00");
    };
    EXPECT_NO_THROW(Amf0Reader::decode(nest(kMaxDepth)));
    EXPECT_THROW(Amf0Reader::decode(nest(kMaxDepth + 1)), DecodeError);
    // Depth counts across the AMF3 switch.
    QByteArray acrossSwitch;
    for (int i = 0; i < kMaxDepth; ++i)
        acrossSwitch += hex("0A 00 00 00 01");
    EXPECT_THROW(Amf0Reader::decode(acrossSwitch + hex("11 09 01 01")), DecodeError);
    EXPECT_THROW(Amf0Reader::decode(hex("0A 00 00 00 03 05 05 05"), {.maxElements = 3}), DecodeError);
    EXPECT_THROW(
        Amf0Reader::decode(hex("0A 00 00 00 02 02 00 02 'ab' 11 06 05 'cd'"), {.maxPayloadBytes = 3}),
        DecodeError);
}

TEST(Amf0Malformed, FailsWithWhatAndWhere) {
    struct Case {
        const char* name;
        const char* bytes;
        qsizetype offset;
        const char* message;
    };
    const Case cases[] = {
        {"empty input", "", 0, "AMF0 value marker"},
        {"movieclip", "04", 0, "reserved AMF0 marker 0x04"},
        {"recordset", "0E", 0, "reserved AMF0 marker 0x0e"},
        {"lone object end", "09", 0, "object-end marker outside an object"},
        {"unknown marker", "12", 0, "unknown AMF0 marker 0x12"},
        {"truncated string", "02 00 05 61", 3, "string needs 5 bytes but only 1"},
        {"long string beyond input", "0C FF FF FF FF 61", 5, "string needs 4294967295 bytes"},
        {"strict array count beyond input", "0A FF FF FF FF 06", 5,
         "strict array declares 4294967295 elements"},
        {"reference before any object", "07 00 00", 0, "reference 0 out of range (0 objects"},
        {"unterminated object", "03 00 01 61 02 00 01 62", 8, "property name"},
        {"object end missing its marker", "03 00 00", 3, "object end"},
        {"truncated date", "0B 00 00 00 00 00 00 00 00 00", 9, "date time zone"},
        {"XML beyond input", "0F 00 00 01 00 'x'", 5, "XML document needs 256 bytes"},
        {"switch with nothing after it", "11", 1, "AMF3 value marker"},
        {"bad AMF3 after the switch", "11 12", 1, "unknown AMF3 marker 0x12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Amf0Reader::decode(hex(c.bytes));
            ADD_FAILURE() << "decoded without error";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.what();
        }
    }
}

TEST(Amf0, CyclesStayWholeWhenARepeatedNameDropsTheirOwner) {
    // ECMA array {a: B, a: true, d: ref C} with B = {c: C}, C = {b: ref B}.
    Value weakB;
    {
        const Value v =
            Amf0Reader::decode(hex("08 00 00 00 00 00 01 'a' 03 00 01 'c' 03 00 01 'b' 07 00 01 "
                                   "00 00 09 00 00 09 00 01 'a' 01 01 00 01 'd' 07 00 02 00 00 09"));
        EXPECT_EQ(v["a"], Value(true));
        const Value B = v["d"]["b"];
        ASSERT_TRUE(B.isObject()) << "C's member lost its container";
        EXPECT_TRUE(B["c"].isSameNode(v["d"]));
        weakB = B.weakened();
    }
    EXPECT_TRUE(weakB.strong().isUndefined()) << "the cyclic graph was not freed";
}
