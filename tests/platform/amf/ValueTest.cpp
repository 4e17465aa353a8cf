/*
 * Pins how Value behaves as a container: which kinds compare equal, how they convert, how members
 * are ordered and how handles share a node. Copying a Value copies a handle, so a change made
 * through one handle shows through the others, and isSameNode tells identity from equality. Cycles
 * are built here with weakened() handles, so that a node does not own itself. The debug text and
 * QVariant conversions are checked on such shared or cyclic graphs too.
 */
#include "platform/amf/Value.h"
#include "platform/core/Error.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

using namespace platform::amf;

TEST(Value, KindsAreKeptApart) {
    EXPECT_NE(Value(), Value(nullptr));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_TRUE(Value(1).isInt() && Value(1).isNumber());
    EXPECT_TRUE(Value(1.0).isDouble() && Value(1.0).isNumber());
    // An integer beyond 32 bits stays an integer; whether it fits the wire format's 29 bits plays
    // no part in its kind.
    EXPECT_TRUE(Value(qint64(1) << 40).isInt());
    // quint64(-1) is 2^64 - 1, which no qint64 can hold, so the value is stored as a double.
    EXPECT_TRUE(Value(quint64(-1)).isDouble()); // beyond qint64
    EXPECT_NE(Value::xml("<a/>"), Value::xmlDocument("<a/>"));
    EXPECT_NE(Value::array({}), Value::ecmaArray({}));
    EXPECT_NE(Value::object({{"x", 1}}), Value::typedObject("", {{"x", 1}})) << "dynamic vs sealed";
    EXPECT_EQ(Value::date(5, 60), Value::date(5)) << "the AMF0 time zone carries no meaning";
    // Plain doubles never compare NaN equal to NaN. Value does, which lets decoded data that
    // contains NaN be compared as a whole.
    EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
}

TEST(Value, Conversions) {
    struct Case {
        Value v;
        bool b;
        double d; // NaN compared as NaN
        int i;
        const char* s;
    };
    const double nan = std::nan("");
    // toInt() wraps modulo 2^32 instead of clamping: 4294967301 - 4294967296 leaves 5, and 1e20
    // leaves 1661992960. NaN and infinity become 0, fractions are cut toward zero, and strings are
    // trimmed and may be hexadecimal. In an array's text null becomes an empty piece, hence
    // "1,a,,2.5".
    const Case cases[] = {
        {Value(), false, nan, 0, "undefined"},
        {nullptr, false, 0, 0, "null"},
        {true, true, 1, 1, "true"},
        {0, false, 0, 0, "0"},
        {-7, true, -7, -7, "-7"},
        {2.75, true, 2.75, 2, "2.75"},
        {-2.75, true, -2.75, -2, "-2.75"},
        {1e20, true, 1e20, 1661992960, "100000000000000000000"},
        {4294967296.0 + 5, true, 4294967301.0, 5, "4294967301"},
        {nan, false, nan, 0, "NaN"},
        {-INFINITY, true, -INFINITY, 0, "-Infinity"},
        {"", false, 0, 0, ""},
        {" 42 ", true, 42, 42, " 42 "},
        {"0x1F", true, 31, 31, "0x1F"},
        {"abc", true, nan, 0, "abc"},
        {Value::date(86400000), true, 86400000, 86400000, "1970-01-02T00:00:00.000Z"},
        {Value::object(), true, nan, 0, "[object Object]"},
        {Value::typedObject("Point"), true, nan, 0, "[object Point]"},
        {Value::array({1, "a", nullptr, 2.5}), true, nan, 0, "1,a,,2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.toDebugString().toStdString());
        EXPECT_EQ(c.v.toBool(), c.b);
        const double d = c.v.toDouble();
        // NaN differs from itself, so a plain comparison would fail the rows that expect it.
        EXPECT_TRUE(d == c.d || (std::isnan(d) && std::isnan(c.d))) << d;
        EXPECT_EQ(c.v.toInt(), c.i);
        EXPECT_EQ(c.v.toString(), QString::fromUtf8(c.s));
    }
    bool ok = true;
    // The text converts as a number, yet ok is false, because it reports the kind of the value and
    // not the success of the conversion.
    Value("12").toInt(&ok);
    EXPECT_FALSE(ok) << "ok reports whether the value was a number";
    Value(12.0).toInt(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value(qint64(1) << 40).toInt64(), qint64(1) << 40);
    // Unlike toInt(), toInt64() saturates: 1e30 gives the largest qint64.
    EXPECT_EQ(Value(1e30).toInt64(), std::numeric_limits<qint64>::max());
}

TEST(Value, MembersKeepOrderAndMissingIsUndefined) {
    Value o = Value::object({{"Type", "Anonymous"}, {"Role", 3}});
    EXPECT_EQ(o["Role"], Value(3));
    EXPECT_TRUE(o["missing"].isUndefined());
    // Reading a member of something that has none gives undefined, while writing one throws, as
    // the last line of this test checks.
    EXPECT_TRUE(Value(5)["x"].isUndefined());
    o.set("Z", 1);
    o.set("A", 2);
    o.set("Type", "Named"); // keeps its place
    EXPECT_EQ(o.keys(), QStringList({"Type", "Role", "Z", "A"}));
    EXPECT_EQ(o["Type"], Value("Named"));
    EXPECT_TRUE(o.remove("Z"));
    EXPECT_EQ(o.keys(), QStringList({"Type", "Role", "A"}));

    // Many keys switch to the hash index; order and replacement still hold.
    Value big = Value::ecmaArray();
    // The keys run down from "99" while the values run up from 0, so key k holds 99 - k: "0" holds
    // 99 and "98" holds 1. Insertion order thus differs from numeric order, and a container that
    // sorted its keys would fail.
    for (int i = 0; i < 100; ++i)
        big.set(QString::number(99 - i), i);
    big.set("50", "replaced");
    EXPECT_EQ(big.keys().first(), QStringLiteral("99"));
    EXPECT_EQ(big["50"], Value("replaced"));
    EXPECT_EQ(big["0"], Value(99));
    EXPECT_TRUE(big.remove("99"));
    // Removing the first member moves the others up one place. An index that still held the old
    // positions would find the wrong member here.
    EXPECT_EQ(big["98"], Value(1));
    EXPECT_EQ(big.keys().size(), 99);

    // Sealed members first, in traits order; an unknown name makes a sealed object dynamic.
    Value p = Value::typedObject("Point", {{"x", 1}, {"y", 2}});
    EXPECT_FALSE(p.isDynamic());
    p.set("label", "p");
    EXPECT_TRUE(p.isDynamic());
    EXPECT_EQ(p.keys(), QStringList({"x", "y", "label"}));
    // Setting "label" above made p dynamic. If the change had reached traits shared by class, this
    // new Point would be dynamic as well.
    EXPECT_FALSE(Value::typedObject("Point", {{"x", 1}}).isDynamic()) << "traits are copied, not shared";

    EXPECT_THROW(Value(1).set("x", 1), platform::IllegalOperationError);
}

TEST(Value, MemberViewReadsWhatMembersGivesInPlace) {
    Value sealed = Value::typedObject("Point", {{"x", 1}, {"y", 2}});
    sealed.set("label", "p"); // a dynamic member after the sealed ones
    Value array = Value::array({1, 2});
    array.set("name", "list");
    // The cases cover sealed members followed by a dynamic one, an array whose named members sit
    // beside its elements, and values that have no members at all.
    const Value cases[] = {Value::object({{"ID", 1}, {"Name", "Ann"}}),
                           sealed,
                           Value::ecmaArray({{"a", 1}}),
                           array,
                           Value::array({1}),
                           Value(5),
                           Value()};
    for (const Value& v : cases) {
        SCOPED_TRACE(v.toDebugString().toStdString());
        const MemberView view(v);
        const QList<Value::Member> members = v.members();
        // An assertion rather than an expectation, because the loop indexes both sides by the
        // view's size.
        ASSERT_EQ(view.size(), members.size());
        for (qsizetype i = 0; i < view.size(); ++i) {
            EXPECT_EQ(view.name(i), members[i].first);
            EXPECT_EQ(view.value(i), members[i].second);
        }
    }
    // Nothing is copied: a nested value is the record's own node.
    const Value nested = Value::object({{"x", 1}});
    const Value record = Value::object({{"ID", 1}, {"At", nested}});
    EXPECT_TRUE(MemberView(record).value(1).isSameNode(nested));

    // A back reference reads as a strong handle, as get() gives it.
    Value cyclic = Value::object({{"ID", 1}});
    // The weak handle keeps the object from owning itself. The view must still hand it out as
    // strong, so that callers never have to handle weak values.
    cyclic.set("self", cyclic.weakened());
    const MemberView view(cyclic);
    EXPECT_FALSE(view.value(1).isWeak());
    EXPECT_TRUE(view.value(1).isSameNode(cyclic));
    EXPECT_EQ(view.value(0), Value(1));
    cyclic.remove("self");
}

TEST(Value, ArraysAndAliasing) {
    Value a = Value::array({1, "two"});
    // This copies the handle and not the array, so the append below also changes a.
    Value alias = a;
    alias.append(3.0);
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(a[2], Value(3.0));
    EXPECT_TRUE(a[5].isUndefined());
    // The array has 3 elements at this point, so setting index 4 fills index 3 with undefined and
    // makes the size 5.
    a.setAt(4, true);
    EXPECT_EQ(a, Value::array({1, "two", 3.0, Value(), true}));
    a.set("k", "v");
    EXPECT_EQ(a["k"], Value("v"));
    EXPECT_TRUE(a.isSameNode(alias));
    // The elements match, but a separately built array is another node, and isSameNode looks at
    // identity alone.
    EXPECT_FALSE(a.isSameNode(Value::array({1, "two", 3.0, Value(), true})));
}

TEST(Value, DebugText) {
    // Used twice in one array below: the first occurrence is labelled #1= and the second is
    // printed as #1#. Nodes met once get no label.
    const Value shared = Value::array({});
    // The text keeps apart what equality keeps apart: 1 is an integer and 1.0 a double, and -0.0
    // shows its sign. A bar separates sealed from dynamic members, and a semicolon separates
    // elements from named members.
    const std::pair<Value, const char*> cases[] = {
        {Value::object({{"a", 1}, {"b", 1.0}, {"c", "x\"y"}}), R"({a: 1, b: 1.0, c: "x\"y"})"},
        {Value::typedObject("Point", {{"x", 1}}), "Point{x: 1}"},
        {Value::objectWithTraits(std::make_shared<Traits>(Traits{"Row", {"ID"}, true, false}), {1},
                                 {{"e", nullptr}}),
         "Row dynamic{ID: 1 | e: null}"},
        {Value::array({1}, {{"k", Value()}}), "[1; k: undefined]"},
        {Value::ecmaArray({{"x", -0.0}}), "ecma{x: -0.0}"},
        {Value::array({shared, shared}), "[#1=[], #1#]"},
        {Value::vector(VectorKind::Int, {1, -1}, true), "fixed Vector<int>[1, -1]"},
        {Value::byteArray("\x01\x02"), "ByteArray(2: 01 02)"},
        {Value::date(0, -60), "Date(0 = 1970-01-01T00:00:00.000Z, tz -60)"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(v.toDebugString(), QString::fromUtf8(text));
}

TEST(Value, VariantBothWays) {
    const Value v = Value::object({{"n", 1},
                                   {"d", 2.5},
                                   {"s", "x"},
                                   {"z", nullptr},
                                   {"list", Value::array({true, Value()})},
                                   {"when", Value::date(1000)}});
    const QVariantMap m = v.toVariant().toMap();
    EXPECT_EQ(m.value("n"), QVariant(1));
    EXPECT_EQ(m.value("d"), QVariant(2.5));
    EXPECT_EQ(m.value("z").typeId(), QMetaType::Nullptr);
    EXPECT_EQ(m.value("list").toList().size(), 2);
    // Undefined becomes an invalid QVariant while null becomes a valid one of type Nullptr, so the
    // two can still be told apart on the way back.
    EXPECT_FALSE(m.value("list").toList().at(1).isValid());
    EXPECT_EQ(m.value("when").toDateTime(), QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    EXPECT_EQ(QJsonDocument::fromVariant(v.toVariant()).object().value("s").toString(), QStringLiteral("x"));

    // Back: maps come in key order; integers stay integers.
    EXPECT_EQ(Value::fromVariant(QVariantMap{{"b", 1}, {"a", QVariantList{2.5, "x"}}}),
              Value::object({{"a", Value::array({2.5, "x"})}, {"b", 1}}));
    EXPECT_EQ(Value::fromVariant(QVariant::fromValue(nullptr)), Value(nullptr));
    EXPECT_TRUE(Value::fromVariant(QVariant()).isUndefined());

    // A cycle does not recurse forever: the back edge becomes an invalid QVariant.
    Value cyclic = Value::object();
    cyclic.set("self", cyclic.weakened());
    // Converting the back edge as an ordinary value would recurse without end; it gets the same
    // invalid QVariant as undefined, so the cycle is not kept.
    EXPECT_FALSE(cyclic.toVariant().toMap().value("self").isValid());
}
