/*
 * Checks the AMF3 reader and writer against fixed bytes, against each other and at their limits.
 * One table of value and byte pairs drives both a decode and an encode test, so an entry pins both
 * directions. Later tests spell out bytes for shared reference tables, aliasing, cyclic graphs and
 * repeated names. In the length or header U29 of strings and containers, a set low bit means the
 * content follows and a clear one means a table index: 05 on an array is two elements, 02 is
 * reference 1. Malformed inputs pin the offset and wording of the failure.
 */
#include "support/Hex.h"

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/DecodeError.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::hex;
using testsupport::toHex;

using namespace platform::amf;

namespace {

// The pair is used in both directions, so the bytes must be the exact form the writer emits and
// not just one the reader accepts.
struct Vector {
    const char* name;
    Value value;
    const char* bytes;
    bool references = false; // the bytes use string/traits references, so encode with them on
};

// An array's bytes run count, associative part, then dense part. In "dense + associative", 03 is
// one dense element, 03 6B 06 03 76 is k with the string v, 01 is the empty name that ends the
// pairs, and only then comes the dense 04 01.
std::vector<Vector> vectors() {
    return {
        {"int 1", 1, "04 01"},
        {"int 300", 300, "04 82 2C"},
        {"int -1", -1, "04 FF FF FF FF"},
        {"int max 29-bit", 268435455, "04 BF FF FF FF"},
        {"int min 29-bit", -268435456, "04 C0 80 80 00"},
        {"double 1.5", 1.5, "05 3F F8 00 00 00 00 00 00"},
        {"double 268435456", 268435456.0, "05 41 B0 00 00 00 00 00 00"},
        {"string", "hello", "06 0B 68 65 6C 6C 6F"},
        {"empty string", "", "06 01"},
        {"undefined/null", Value::array({Value(), nullptr, false, true}), "09 09 01 00 01 02 03"},
        {"string reference", Value::array({"a", "a"}), "09 05 01 06 03 61 06 00", true},
        {"anonymous object", Value::object({{"a", 1}}), "0A 0B 01 03 61 04 01 01"},
        {"traits and name reused", Value::array({Value::object({{"a", 1}}), Value::object({{"a", 2}})}),
         "09 05 01 0A 0B 01 03 61 04 01 01 0A 01 00 04 02 01", true},
        {"typed sealed Point", Value::typedObject("Point", {{"x", 1}, {"y", 2}}),
         "0A 23 0B 50 6F 69 6E 74 03 78 03 79 04 01 04 02"},
        {"dense + associative", Value::array({1}, {{"k", "v"}}), "09 03 03 6B 06 03 76 01 04 01"},
        {"date epoch", Value::date(0), "08 01 00 00 00 00 00 00 00 00"},
        {"byte array", Value::byteArray(hex("01 02 03")), "0C 07 01 02 03"},
        {"vector of int", Value::vector(VectorKind::Int, {1, -1}), "0D 05 00 00 00 00 01 FF FF FF FF"},
        {"XML", Value::xml("<a/>"), "0B 09 '<a/>'"},
        {"XML document", Value::xmlDocument("<a/>"), "07 09 '<a/>'"},
        {"vector of object", Value::vector(VectorKind::Object, {Value::object()}, true, "Foo"),
         "10 03 01 07 'Foo' 0A 0B 01 01"},
        {"dictionary", Value::dictionary({{"k", 1}}), "11 03 00 06 03 6B 04 01"},
    };
}

} // namespace

TEST(Amf3, TestVectorsDecode) {
    for (const auto& v : vectors()) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(Amf3Reader::decode(hex(v.bytes)), v.value);
    }
}

TEST(Amf3, TestVectorsEncode) {
    for (const auto& v : vectors()) {
        SCOPED_TRACE(v.name);
        // The expected text goes through hex() and back so that both sides have one spelling; some
        // entries hold quoted text, which would never match plain hex digits.
        EXPECT_EQ(toHex(Amf3Writer::encode(v.value, {.references = v.references})), toHex(hex(v.bytes)));
    }
}

// The cases sit on both sides of the points where the encoding grows by a byte. The first three
// bytes carry 7 bits each and a fourth carries 8, which gives 29 in total: 0x3FFF still fits two
// bytes as FF 7F, while 0x4000 needs three, 81 80 00.
TEST(Amf3, U29Encoding) {
    const std::pair<quint32, const char*> cases[] = {
        {0x7F, "7F"},           {0x80, "81 00"},           {0x3FFF, "FF 7F"},           {0x4000, "81 80 00"},
        {0x1FFFFF, "FF FF 7F"}, {0x200000, "80 C0 80 00"}, {0x1FFFFFFF, "FF FF FF FF"},
    };
    for (const auto& [value, bytes] : cases) {
        ByteWriter w;
        // writeU29 writes the bare number with no marker, so the read below has to put 04 in front
        // of it.
        Amf3Writer::writeU29(w, value);
        EXPECT_EQ(toHex(w.data()), toHex(hex(bytes))) << value;
        // Read back through the integer marker, which sign-extends the 29 bits.
        const qint64 expected = value >= 0x10000000 ? qint64(value) - 0x20000000 : value;
        // Values from 0x10000000 up have the top one of the 29 bits set and come back negative:
        // 0x1FFFFFFF is read as 0x1FFFFFFF - 0x20000000 = -1.
        EXPECT_EQ(Amf3Reader::decode(QByteArray(1, '\x04') + w.data()), Value(expected)) << value;
    }
    ByteWriter w;
    // 0x20000000 is the first value that needs a 30th bit. It must be refused, since dropping the
    // bit would write a valid but different number.
    EXPECT_THROW(Amf3Writer::writeU29(w, 0x20000000), platform::ArgumentError);
}

TEST(Amf3, WriterPicksIntOrDoubleByKindAndRange) {
    const std::pair<Value, const char*> cases[] = {
        {Value(268435455), "04 BF FF FF FF"},
        {Value(268435456), "05 41 B0 00 00 00 00 00 00"},
        {Value(qint64(-268435457)), "05 C1 B0 00 00 01 00 00 00"},
        {Value(1.0), "05 3F F0 00 00 00 00 00 00"}, // a double stays a double
        {Value(-0.0), "05 80 00 00 00 00 00 00 00"},
        {Value(quint32(4000000000u)), "05 41 ED CD 65 00 00 00 00"},
    };
    for (const auto& [value, bytes] : cases)
        EXPECT_EQ(toHex(Amf3Writer::encode(value)), toHex(hex(bytes))) << value.toDebugString().toStdString();
}

TEST(Amf3, RoundTrips) {
    // The third field makes the traits dynamic, which lets an object built on them carry members
    // such as "extra" after the sealed ID and Name.
    auto traits = std::make_shared<Traits>(Traits{"Row", {"ID", "Name"}, true, false});
    // The list mixes shapes with different wire forms. The 300 character string has the length
    // word 300 * 2 + 1 = 601, which takes a two-byte U29, and the last character of the accented
    // string takes four UTF-8 bytes but two QChars. The NaN entry relies on Value treating NaN as
    // equal to itself.
    const Value values[] = {
        Value::object({{"Type", "Anonymous"}, {"Role", 3}, {"nested", Value::array({1, 2.5, "x", nullptr})}}),
        Value::objectWithTraits(traits, {7, "seven"}, {{"extra", true}}),
        Value::array({Value::objectWithTraits(traits, {1, "a"}), Value::objectWithTraits(traits, {2, "b"})}),
        Value::array({}, {{"only", "assoc"}}),
        Value::date(1700000000123.0),
        Value::vector(VectorKind::UInt, {0, quint32(0xFFFFFFFF)}),
        Value::vector(VectorKind::Double, {1.5, std::nan("")}),
        Value::dictionary({{Value::object({{"k", 1}}), "object key"}, {1, "int key"}}, true),
        Value::externalizableWrapper("flex.messaging.io.ArrayCollection", Value::array({1, 2})),
        Value(QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")),
        Value(QString(300, QChar('x'))),
    };
    // The reader is given no hint about the setting, so both spellings have to decode to the same
    // value.
    for (bool references : {false, true}) {
        for (const Value& v : values) {
            SCOPED_TRACE(v.toDebugString().toStdString());
            EXPECT_EQ(Amf3Reader::decode(Amf3Writer::encode(v, {.references = references})), v);
        }
    }
}

TEST(Amf3, ObjectsDatesAndArraysShareOneTable) {
    // [date, [], <reference 1>]: the array is 0, the date 1, the empty array 2.
    const Value v = Amf3Reader::decode(hex("09 07 01 08 01 00 00 00 00 00 00 00 00 09 01 01 08 02"));
    ASSERT_EQ(v.size(), 3);
    // 08 02 has its low bit clear and so means entry 1 of the object table. The index is right
    // only if the outer array took entry 0 before its elements were read and the date was entered
    // in the same table.
    EXPECT_EQ(v[2], Value::date(0));
    EXPECT_TRUE(v[1].isArray());
}

TEST(Amf3, ReferencesAliasTheSameNode) {
    // [{}, <reference 1>]
    const Value v = Amf3Reader::decode(hex("09 05 01 0A 0B 01 01 0A 02"));
    EXPECT_TRUE(v[0].isSameNode(v[1]));
    // The const on v covers the handle and not the node behind it. The write goes through the
    // handle v[0] returns and must show through v[1], which a decoder that copied referenced
    // objects would fail.
    v[0].set("seen", true);
    EXPECT_EQ(v[1]["seen"], Value(true));
}

TEST(Amf3, SelfReferenceDoesNotLeakAndWritesBackWithReferences) {
    // Declared outside the block so that it outlives the strong handles and can tell whether the
    // node went with them.
    Value weak;
    {
        // {a: <reference 0>}: the object refers to itself.
        const Value v = Amf3Reader::decode(hex("0A 0B 01 03 61 0A 00 01"));
        ASSERT_TRUE(v["a"].isSameNode(v));
        EXPECT_EQ(v.toDebugString(), QStringLiteral("#1={a: #1#}"));
        EXPECT_EQ(toHex(Amf3Writer::encode(v, {.references = true})), toHex(hex("0A 0B 01 03 61 0A 00 01")));
        // Without references the object would have to be spelled out inside itself without end, so
        // the writer must refuse it instead of recursing.
        EXPECT_THROW(Amf3Writer::encode(v), platform::ArgumentError);
        // Comparing two cyclic graphs also has to terminate, so this line tests the equality
        // operator as much as the round trip.
        EXPECT_EQ(v, Amf3Reader::decode(Amf3Writer::encode(v, {.references = true})));
        weak = v.weakened();
    }
    // strong() on a weak handle gives undefined once the node is gone. If the decoder had stored
    // the self reference as an owning handle, the object would keep itself alive and this would
    // fail.
    EXPECT_TRUE(weak.strong().isUndefined()) << "the cyclic graph was not freed";
}

// 23 is two sealed members with inline, non-dynamic traits (2 * 16 + 3). Joined with a NUL, both
// name lists read x, NUL, y, NUL, z, so a writer that looked traits up by such a joined key would
// merge them and give the second object the names of the first.
TEST(Amf3, TraitsOfOneClassWithOtherNamesStayApartWhenWrittenWithReferences) {
    // Two sealed objects of class "C": names "x\0y", "z" and then "x", "y\0z" (a name may hold a NUL).
    const Value v = Amf3Reader::decode(hex("09 05 01 "
                                           "0A 23 03 43 07 78 00 79 03 7A 04 01 04 02 "
                                           "0A 23 00 03 78 07 79 00 7A 04 03 04 04"));
    ASSERT_EQ(v.size(), 2);
    // The length 3 is passed explicitly because the text holds a NUL, where a plain C string would
    // end.
    EXPECT_EQ(v[1].keys(), (QStringList{QStringLiteral("x"), QString::fromUtf8("y\0z", 3)}));
    const Value again = Amf3Reader::decode(Amf3Writer::encode(v, {.references = true}));
    EXPECT_EQ(again, v);
    EXPECT_EQ(again[1].keys(), v[1].keys());
}

TEST(Amf3, ContextSpansValuesUntilReset) {
    const QByteArray bytes = hex("06 03 61 06 00");
    Amf3Reader r(bytes);
    EXPECT_EQ(r.read(), Value("a"));
    EXPECT_EQ(r.read(), Value("a"));
    r.reset();
    // Offset 3 is the start of the second value, 06 00. It was readable above only because the
    // first read had put "a" in the string table.
    r.input().seek(3);
    EXPECT_THROW(r.read(), DecodeError); // reference 0 does not exist in a fresh context

    // The writer mirrors this: its string table lives across write() calls, so the second "a"
    // comes out as the reference 06 00.
    Amf3Writer w({.references = true});
    w.write("a");
    w.write("a");
    EXPECT_EQ(toHex(w.data()), toHex(bytes));
}

TEST(Amf3, SealedTypedObjectHasNoDynamicTerminator) {
    // Two sealed objects then a string: reading must stop exactly after the sealed values.
    const QList<Value> values = Amf3Reader::decodeAll(hex("0A 13 03 'P' 03 'x' 04 01 0A 01 04 02 06 03 'z'"));
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[1], Value::objectWithTraits(values[0].traits(), {2}));
    // This compares the traits handles themselves, so equal but separate traits would not pass.
    EXPECT_TRUE(values[0].traits() == values[1].traits()) << "decoded objects share their traits";
    EXPECT_EQ(values[2], Value("z"));
}

TEST(Amf3, ExternalizableWrapperBodyIsDecoded) {
    // 07 marks inline traits of an externalizable class, and 43 is the length of the class name,
    // 33 * 2 + 1. The body carries no length of its own, so the reader finds its end by decoding
    // the nested array.
    const Value v = Amf3Reader::decode(hex("0A 07 43 'flex.messaging.io.ArrayCollection' 09 03 01 04 05"));
    EXPECT_TRUE(v.isExternalizable());
    EXPECT_EQ(v.className(), QStringLiteral("flex.messaging.io.ArrayCollection"));
    EXPECT_EQ(v.externalBody(), Value::array({5}));
    // The raw bytes of the body are kept beside the decoded value, from the array's marker to its
    // last element.
    EXPECT_EQ(v.externalData(), hex("09 03 01 04 05"));
}

// On the wire an empty name ends the dynamic members. A member with that name would be read as the
// end of the object and its value as whatever follows, so the writer has to throw.
TEST(Amf3, EmptyMemberNameCannotBeWritten) {
    EXPECT_THROW(Amf3Writer::encode(Value::object({{"", 1}})), platform::ArgumentError);
}

// ---- limits -------------------------------------------------------------------------------------

namespace {

// Builds depth arrays in all, the innermost one empty. Depth 3 gives 09 03 01 twice and then 09 01
// 01; nothing has to be closed because each array states its count up front.
QByteArray nestedArrays(int depth) {
    QByteArray b;
    for (int i = 1; i < depth; ++i)
        b += hex("09 03 01");
    return b + hex("09 01 01");
}

} // namespace

TEST(Amf3Limits, NestingDepth) {
    // The cap is inclusive: exactly kMaxDepth levels pass and one more is refused.
    EXPECT_NO_THROW(Amf3Reader::decode(nestedArrays(kMaxDepth)));
    EXPECT_THROW(Amf3Reader::decode(nestedArrays(kMaxDepth + 1)), DecodeError);
}

TEST(Amf3Limits, ReferencesCannotBuildDeeperChains) {
    // [e1, e2, ... en] where e1 = [] and each e(k) = [<reference to e(k-1)>]: every element is
    // shallow on the wire but e(n) reaches n levels down.
    auto chain = [](int n) {
        ByteWriter w;
        w.writeU8(0x09);
        // For n = 3 the lambda yields 09 07 01, then 09 01 01, then 09 03 01 09 02, then 09 03 01
        // 09 04.
        Amf3Writer::writeU29(w, quint32(n << 1) | 1);
        // The first 01 ends the outer array's empty associative part; the other three bytes are
        // e1.
        w.writeBytes(hex("01 09 01 01"));
        for (int k = 2; k <= n; ++k) {
            w.writeBytes(hex("09 03 01 09"));
            // The outer array is entry 0 of the object table and e(k) is entry k, so the previous
            // element is k - 1. The shift leaves the low bit clear, which makes the number a
            // reference.
            Amf3Writer::writeU29(w, quint32(k - 1) << 1);
        }
        return w.take();
    };
    // The outer array adds a level of its own, so a chain of kMaxDepth - 1 elements already
    // reaches the cap.
    EXPECT_NO_THROW(Amf3Reader::decode(chain(kMaxDepth - 1)));
    EXPECT_THROW(Amf3Reader::decode(chain(kMaxDepth)), DecodeError);
}

TEST(Amf3Limits, ElementCount) {
    // The array itself is one value; references count too (0A 02 is two bytes for one more value).
    const QByteArray fiveElements = hex("09 0B 01 0A 0B 01 01 0A 02 0A 02 0A 02 0A 02");
    // One array, one object and four references to it make 6 values, and a cap equal to that count
    // still passes.
    EXPECT_NO_THROW(Amf3Reader::decode(fiveElements, {.maxElements = 6}));
    EXPECT_THROW(Amf3Reader::decode(fiveElements, {.maxElements = 5}), DecodeError);
    // The default cap, reached by a vector whose elements are counted before they are read.
    ByteWriter w;
    w.writeU8(0x0D);
    // The vector counts as a value too, so kMaxElements elements bring the total to one above the
    // cap.
    Amf3Writer::writeU29(w, quint32(kMaxElements << 1) | 1);
    w.writeU8(0);
    // Four bytes for every element are really present, so the refusal can't come from the check of
    // the count against the remaining input.
    w.writeBytes(QByteArray(kMaxElements * 4, '\0'));
    EXPECT_THROW(Amf3Reader::decode(w.data()), DecodeError);
}

TEST(Amf3Limits, PayloadBytes) {
    const QByteArray twoStrings = hex("09 05 01 06 09 'abcd' 06 09 'efgh'");
    // The cap applies to the sum over the whole input: 4 + 4 bytes fit into 8, though neither
    // string alone would pass 7.
    EXPECT_NO_THROW(Amf3Reader::decode(twoStrings, {.maxPayloadBytes = 8}));
    EXPECT_THROW(Amf3Reader::decode(twoStrings, {.maxPayloadBytes = 7}), DecodeError);
    // The default cap: two byte arrays of half the cap each, plus one byte.
    ByteWriter w;
    w.writeBytes(hex("09 05 01"));
    for (qsizetype size : {kMaxPayloadBytes / 2, kMaxPayloadBytes / 2 + 1}) {
        w.writeU8(0x0C);
        Amf3Writer::writeU29(w, quint32(size << 1) | 1);
        w.writeBytes(QByteArray(size, 'x'));
    }
    EXPECT_THROW(Amf3Reader::decode(w.data()), DecodeError);
}

// ---- malformed input ----------------------------------------------------------------------------

TEST(Amf3Malformed, FailsWithWhatAndWhere) {
    // The offset must match exactly, while the message is only a fragment that the error text has
    // to contain.
    struct Case {
        const char* name;
        const char* bytes;
        qsizetype offset;
        const char* message;
    };
    // The offset depends on the kind of failure: a bad object or traits reference points at the
    // value's marker, a short double at its first byte, and an excessive count at the place where
    // the entries would begin. Counts are checked against the least space their entries can take:
    // two dictionary entries need a byte for each key and value, so 2 remaining bytes are refused.
    // In 0A FF FF FF F3 the U29 is 0x1FFFFFF3, which shifted right by 4 declares 33554431 members.
    const Case cases[] = {
        {"empty input", "", 0, "marker"},
        {"unknown marker", "12", 0, "unknown AMF3 marker 0x12"},
        {"truncated U29", "04 FF FF", 3, "integer"},
        {"truncated double", "05 3F F0", 1, "double needs 8 bytes"},
        {"string longer than input", "06 0B 68 65", 2, "string needs 5 bytes but only 2"},
        {"string reference out of range", "06 02", 1, "string reference 1 out of range (0 strings"},
        {"object reference out of range", "0A 02", 0, "object reference 1 out of range (0 objects"},
        {"traits reference out of range", "0A 05", 0, "traits reference 1 out of range (0 traits"},
        {"dense count of 2^28-1 with 10 bytes left", "09 FF FF FF FF 01 00 00 00 00 00 00 00 00 00 00", 6,
         "array declares 268435455 entries but only 10 bytes"},
        {"sealed member count beyond input", "0A FF FF FF F3 01", 6, "traits declares 33554431 entries"},
        {"vector count beyond input", "0D 09 00 00 00 00 01", 3,
         "vector declares 4 entries but only 4 bytes"},
        {"dictionary count beyond input", "11 05 00 04 01", 3,
         "dictionary declares 2 entries but only 2 bytes"},
        {"unterminated dynamic object", "0A 0B 01 03 61 04 01", 7, "dynamic member name"},
        {"unknown externalizable class", "0A 07 07 'Foo' 00", 0, "externalizable class 'Foo'"},
        {"byte array longer than input", "0C 07 01", 2, "byte array needs 3 bytes"},
        {"trailing bytes", "01 01", 1, "1 bytes left after the value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Amf3Reader::decode(hex(c.bytes));
            // Without this line an input that decodes without an exception would let its case pass
            // unnoticed.
            ADD_FAILURE() << "decoded without error";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("at byte %1").arg(c.offset))) << e.what();
        }
    }
}

// Back references into a container still being read, with a repeated member name dropping the
// container's first owner: the decoded value must still be what the bytes say, and the graph must
// still be freed with its last handle.
TEST(Amf3, CyclesStayWholeWhenARepeatedNameDropsTheirOwner) {
    struct Case {
        const char* name;
        const char* bytes;
        bool ownedByMember; // C is the member "b" (else the dense element 0)
    };
    // The container is entry 0, B entry 1 and C entry 2. 09 02 inside C therefore refers to B
    // while B is still open, 00 03 repeats the name "a" with true and so replaces B, and the final
    // 09 04 is C. From then on B can be reached only through C.
    const Case cases[] = {
        // [a: B, a: true; C] with B = [C], C = [ref B]
        {"array", "09 03 03 61 09 03 01 09 03 01 09 02 00 03 01 09 04", false},
        // {a: B, a: true, b: C} with B = [C], C = [ref B]
        {"object", "0A 0B 01 03 61 09 03 01 09 03 01 09 02 00 03 03 62 09 04 01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value weakB, weakC;
        {
            const Value v = Amf3Reader::decode(hex(c.bytes));
            EXPECT_EQ(v["a"], Value(true));
            const Value C = c.ownedByMember ? v["b"] : v[0];
            ASSERT_TRUE(C.isArray());
            // The element was read as a back reference to an unfinished container. With B's owner
            // under "a" replaced, this link has to keep B alive.
            const Value B = C[0];
            ASSERT_TRUE(B.isArray()) << "C's element lost its container";
            EXPECT_TRUE(B[0].isSameNode(C));
            EXPECT_EQ(v, Amf3Reader::decode(Amf3Writer::encode(v, {.references = true})));
            // B and C are checked separately, since a strong link left over in either direction of
            // the cycle would keep nodes alive after the block.
            weakB = B.weakened();
            weakC = C.weakened();
        }
        EXPECT_TRUE(weakB.strong().isUndefined()) << "the cyclic graph was not freed";
        EXPECT_TRUE(weakC.strong().isUndefined()) << "the cyclic graph was not freed";
    }
}

TEST(Amf3, LaterValueOfTheContextKeepsWhatAnEarlierOneDropped) {
    // Value 1: [a: B, a: true] with B = [C], C = [ref B]; value 2: ref C.
    QList<Value> values = Amf3Reader::decodeAll(hex("09 01 03 61 09 03 01 09 03 01 09 02 00 03 01 09 04"));
    // decodeAll reads its values in one context, so the second value, 09 04, can refer to entry 2
    // of the table filled by the first.
    ASSERT_EQ(values.size(), 2);
    const Value C = values[1];
    // After this no handle to the first value is left here, and B, which had already lost its
    // place under "a", must survive through C alone.
    values.removeFirst();
    ASSERT_TRUE(C[0].isArray());
    EXPECT_TRUE(C[0][0].isSameNode(C));
}

TEST(Amf3, ObjectsOfOneClassMayRepeatReorderOrDropTheNamesOfTheLast) {
    // Five anonymous objects of one traits, names by reference after the first:
    // {a: 1, b: 2}, {a: 3, a: 4, b: 5}, {b: 6, a: 7}, {a: 8}, {a: 9, b: 10, c: 11}
    const Value v = Amf3Reader::decode(hex("09 0B 01 "
                                           "0A 0B 01 03 61 04 01 03 62 04 02 01 "
                                           "0A 01 00 04 03 00 04 04 02 04 05 01 "
                                           "0A 01 02 04 06 00 04 07 01 "
                                           "0A 01 00 04 08 01 "
                                           "0A 01 00 04 09 02 04 0A 03 63 04 0B 01"));
    const QList<Value> expected = {
        Value::object({{"a", 1}, {"b", 2}}),
        Value::object({{"a", 4}, {"b", 5}}),
        Value::object({{"b", 6}, {"a", 7}}),
        Value::object({{"a", 8}}),
        Value::object({{"a", 9}, {"b", 10}, {"c", 11}}),
    };
    ASSERT_EQ(v.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[int(i)], expected[i]);
        // The names are compared as a list as well, because their order has to follow the bytes
        // and not the order of the object before.
        EXPECT_EQ(v[int(i)].keys(), expected[i].keys());
    }
}

TEST(Amf3, ObjectsSpelledOutWithoutReferencesDecodeAsWithThemAndShareTheirNames) {
    // Writers that send no references repeat every object's traits and names; the reader shares
    // the names and traits it expects, and must give exactly what the spelled-out bytes say.
    const QList<Value> objects = {
        Value::object({{"ID", 1}, {"Name", "Ann"}}),
        Value::object({{"ID", 2}, {"Name", "Bob"}}),
        Value::object({{"IDs", 3}, {"Name", "Cid"}}),          // a longer name where one is expected
        Value::object({{"I", 4}, {"Nam", "Dee"}}),             // shorter names
        Value::object({{"Name", "Eve"}, {"ID", 5}}),           // the names in another order
        Value::object({{"ID", 6}}),                            // one dropped
        Value::object({{"ID", 7}, {"Name", "Fay"}, {"X", 1}}), // one more
        Value::object({{"名前", "Gus"}, {"é", 8}}),            // not ASCII
        Value::object({{"名前", "Hal"}, {"é", 9}}),
        Value::object({{"id", 10}, {"name", "Ida"}}), // case differs
        Value::typedObject("halvex.Row", {{"ID", 11}}),
        Value::typedObject("halvex.Row", {{"ID", 12}}),
        Value::typedObject("halvex.Rows", {{"ID", 13}}), // another class
        Value::object({{"ID", 14}, {"Name", "Jo"}}),
    };
    // Encoding the objects as one list puts them into a single stream, where each object after the
    // first follows one whose names it may match, resemble or contradict.
    const Value list = Value::array(objects);
    const QByteArray spelled = Amf3Writer::encode(list, {.references = false});
    const Value fromSpelled = Amf3Reader::decode(spelled);
    const Value fromReferenced = Amf3Reader::decode(Amf3Writer::encode(list, {.references = true}));
    ASSERT_EQ(fromSpelled.size(), objects.size());
    for (qsizetype i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        const Value& got = fromSpelled[int(i)];
        EXPECT_EQ(got, objects[i]);
        // The referenced form serves as a second witness: however the names were written, the
        // decoded objects must be equal.
        EXPECT_EQ(got, fromReferenced[int(i)]);
        EXPECT_EQ(got.keys(), objects[i].keys());
        EXPECT_EQ(got.className(), objects[i].className());
    }
    // Names met again share the first one's text.
    EXPECT_EQ(fromSpelled[1].keys()[0].constData(), fromSpelled[0].keys()[0].constData());
    // constData() is compared by address, so this passes only when both objects hold the same
    // character buffer, not merely equal text.
    EXPECT_EQ(fromSpelled[1].keys()[1].constData(), fromSpelled[0].keys()[1].constData());
    EXPECT_EQ(fromSpelled[11].traits(), fromSpelled[10].traits());
    EXPECT_EQ(fromSpelled[11].className().constData(), fromSpelled[10].className().constData());
    // Texts repeated at one place of objects of one shape are shared too; others are their own.
    const Value records = Amf3Reader::decode(
        Amf3Writer::encode(Value::array({Value::object({{"TableName", "RoomMember"}, {"ID", "1"}}),
                                         Value::object({{"TableName", "RoomMember"}, {"ID", "1"}}),
                                         Value::object({{"TableName", "RoomMembers"}, {"ID", 1}}),
                                         Value::object({{"TableName", "RoomMembers"}, {"ID", "1"}})}),
                           {.references = false}));
    // toString() must hand out the stored text without a deep copy, or the address comparisons
    // below would fail for strings that are shared.
    const auto text = [&](int i, const char* name) { return records[i].get(QLatin1String(name)).toString(); };
    EXPECT_EQ(text(1, "TableName").constData(), text(0, "TableName").constData());
    EXPECT_EQ(text(1, "ID").constData(), text(0, "ID").constData());
    // "RoomMembers" begins with the text last seen at this place, so a match on the prefix alone
    // would return the shorter string.
    EXPECT_EQ(text(2, "TableName"), QStringLiteral("RoomMembers"));
    // Here the place that held the text "1" holds the integer 1. The kind has to come from the
    // bytes, and the next object has to return to text.
    EXPECT_EQ(records[2].get(QStringLiteral("ID")), Value(1));
    EXPECT_EQ(text(3, "TableName").constData(), text(2, "TableName").constData());
    EXPECT_EQ(text(3, "ID"), QStringLiteral("1"));
    // A truncated spelled-out stream still fails where it ends.
    EXPECT_THROW(Amf3Reader::decode(spelled.left(spelled.size() - 3)), DecodeError);
}
