// AMF values written by bytearray-node (npm) decode here to the same values, and ours decode there.
// The peer's half is amf_peer.js; both sides name the same cases.

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "support/Peers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <map>
#include <optional>

using namespace platform::amf;

namespace {

// One named value and what is asked of it in both directions. The constructor from Value is
// implicit, so the tables can write a plain value in braces, and the default one serves std::map's
// operator[], which makes an empty Case before the assignment.
struct Case {
    Case() = default;
    Case(Value e, std::optional<Value> s = std::nullopt, bool refs = false, bool same = true,
         std::function<void(const Value&)> chk = {})
        : expect(std::move(e)), send(std::move(s)), needsReferences(refs), sameBytes(same),
          check(std::move(chk)) {}
    // The value our writer gets: for int_over the integer 268435456, while the peer's bytes must
    // decode to the double 268435456.0.
    const Value& sent() const { return send ? *send : expect; }

    Value expect;                 // what the peer's bytes must decode to
    std::optional<Value> send;    // what we write for the peer to check, when not the same
    bool needsReferences = false; // the value aliases or cycles, so only the reference-writing mode fits
    bool sameBytes = true;        // the peer's encoder and ours (references on) agree byte for byte
    // Extra test on the decoded value, for what equality does not ask, such as whether two places
    // hold the same node.
    std::function<void(const Value&)> check;
};

// The object refers to itself through a weakened reference, so that it does not keep itself alive.
// Some caller must therefore hold the returned value for as long as the inner reference is used.
Value cyclic() {
    Value o = Value::object();
    o.set("self", o.weakened());
    return o;
}

std::map<QString, Case> commonCases() {
    const Value o = cyclic();
    std::map<QString, Case> c;
    c["str_empty"] = {""};
    c["str_ascii"] = {"hello"};
    c["str_unicode"] = {QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")};
    // Longer than 65535 bytes, the most a 16-bit length can state, so AMF0 has to use its long
    // string form here.
    c["str_long"] = {QString(70000, QChar('x'))};
    c["bool_true"] = {true};
    c["bool_false"] = {false};
    c["null_value"] = {nullptr};
    c["undefined_value"] = {Value()};
    c["date"] = {Value::date(1700000000123.0)};
    c["cycle"] = {o, o, true, true, [](const Value& v) { EXPECT_TRUE(v["self"].isSameNode(v)); }};
    return c;
}

std::map<QString, Case> amf3Cases() {
    auto c = commonCases();
    c["int_zero"] = {0};
    c["int_one"] = {1};
    c["int_neg"] = {-1};
    // The ends of the signed 29-bit range that AMF3 integers have: 2^28 - 1 here and -2^28 on the
    // next line.
    c["int_max"] = {268435455};
    c["int_min"] = {-268435456};
    // Just outside the 29-bit range: a double on the wire, whichever kind we hold.
    c["int_over"] = {268435456.0, 268435456};
    c["int_under"] = {-268435457.0, qint64(-268435457)};
    c["double_frac"] = {1.5};
    c["double_neg"] = {-0.125};
    c["double_big"] = {1e300};
    // Held as an unsigned 32-bit integer and far outside the 29 bits, so the writer has to turn it
    // into a double.
    c["double_uint"] = {4294967295.0, quint32(4294967295u)};
    c["array_dense"] = {Value::array({1, "a", 2.5, true})};
    c["array_nested"] = {Value::array({Value::array({1, 2}), Value::array({3, Value::array({4})})})};
    // A dense part of two elements and a named part in the same array; the next case has the named
    // part alone.
    c["array_mixed"] = {Value::array({1, 2}, {{"k", "v"}})};
    c["array_assoc"] = {Value::array({}, {{"k", "v"}})};
    c["object"] = {
        Value::object({{"name", "x"},
                       {"n", 1},
                       {"d", 2.5},
                       {"nested", Value::object({{"list", Value::array({1, 2})}, {"flag", false}})}})};
    c["object_empty"] = {Value::object()};
    const Value o = Value::object({{"x", 1}});
    // The same node stands in three places, one of them inside another object. Equality would also
    // accept three equal copies, so the check asks for identity.
    c["object_refs"] = {Value::array({o, o, Value::object({{"y", o}})}), {}, true, true, [](const Value& v) {
                            EXPECT_TRUE(v[0].isSameNode(v[1]));
                            EXPECT_TRUE(v[2]["y"].isSameNode(v[0]));
                        }};
    // AMF3 writes a repeated string as an index into a table of those already sent, so the second
    // and third "a" exercise that table.
    c["string_refs"] = {Value::array({"a", "a", "b", "a"})};
    // Two objects with the same member names share one traits description, which the second can
    // refer to instead of repeating it.
    c["traits_refs"] = {Value::array({Value::object({{"a", 1}}), Value::object({{"a", 2}})})};
    // The peer sends the second date as a reference; ours are values without identity.
    c["date_refs"] = {Value::array({Value::date(0), Value::date(0)}), {}, false, false};
    c["bytes"] = {Value::byteArray(QByteArray("\x01\x02\xFF", 3))};
    // Vector elements have a fixed width of 32 bits, so 2147483647 stays an integer here although
    // it is beyond the 29-bit range.
    c["vector_int"] = {Value::vector(VectorKind::Int, {1, 2147483647})};
    c["vector_uint"] = {Value::vector(VectorKind::UInt, {0, quint32(4294967295u)})};
    c["vector_double"] = {Value::vector(VectorKind::Double, {1.5, -2.0})};
    return c;
}

std::map<QString, Case> amf0Cases() {
    auto c = commonCases();
    // AMF0 has a single number type, the double, so the numbers in this table are written as
    // doubles where the AMF3 table has integers.
    c["num_zero"] = {0.0};
    c["num_frac"] = {1.5};
    c["num_neg"] = {-1.0};
    c["num_big"] = {268435456.0};
    c["num_max"] = {1.7976931348623157e308};
    // The peer writes every JS array as an ECMA array keyed "0", "1", ...
    c["object"] = {Value::object(
        {{"name", "x"},
         {"n", 1.0},
         {"nested",
          Value::object({{"flag", false}, {"list", Value::ecmaArray({{"0", 1.0}, {"1", "a"}})}})}})};
    c["ecma_array"] = {Value::ecmaArray({{"0", 1.0}, {"1", "a"}, {"2", 2.5}})};
    c["ecma_assoc"] = {Value::ecmaArray({{"k", "v"}})};
    const Value o = Value::object({{"x", 1.0}});
    c["object_refs"] = {Value::object({{"a", o}, {"b", o}}), {}, true, true, [](const Value& v) {
                            EXPECT_TRUE(v["a"].isSameNode(v["b"]));
                        }};
    c["date_refs"] = {Value::object({{"a", Value::date(0)}, {"b", Value::date(0)}}), {}, false, false};
    // The class name is part of the value: AMF0 has a typed object form that carries the name
    // ahead of the members.
    c["typed"] = {
        Value::objectWithTraits(std::make_shared<Traits>(Traits{"com.example.Point", {}, true, false}), {},
                                {{"x", 1.0}, {"y", 2.0}})};
    return c;
}

class Peer : public ::testing::Test {
protected:
    void SetUp() override {
        HALVEX_REQUIRE_PEER(!QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty(), "node");
        HALVEX_REQUIRE_PEER(
            QFileInfo::exists(QStringLiteral(HALVEX_NPM_MODULES "/bytearray-node/package.json")),
            "bytearray-node (scripts/setup installs it under " HALVEX_NPM_MODULES ")");
    }

    // Starts a fresh node process for one request, writes the request as JSON to its standard
    // input and parses its standard output as the answer. On a failure to start or finish it
    // returns an empty object, which the callers' size checks then reject.
    static QJsonObject run(const QJsonObject& request) {
        QProcess node;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NODE_PATH"), QStringLiteral(HALVEX_NPM_MODULES));
        // A fixed zone keeps the peer's handling of dates independent of the machine's own.
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        node.setProcessEnvironment(env);
        node.start(QStringLiteral("node"), {QStringLiteral(HALVEX_AMF_PEER_SCRIPT)});
        if (!node.waitForStarted(10000)) {
            // ASSERT macros return without a value and so cannot be used in a function that
            // returns one; the failure is recorded and the return written out.
            ADD_FAILURE() << "node did not start";
            return {};
        }
        node.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
        // Ends the peer's input. A script that reads up to the end of its input would otherwise
        // wait until the timeout below.
        node.closeWriteChannel();
        if (!node.waitForFinished(30000)) {
            node.kill();
            node.waitForFinished();
            ADD_FAILURE() << "node did not finish";
            return {};
        }
        const QByteArray err = node.readAllStandardError();
        EXPECT_EQ(node.exitCode(), 0) << err.constData();
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(node.readAllStandardOutput(), &parseError);
        EXPECT_EQ(parseError.error, QJsonParseError::NoError) << err.constData();
        return doc.object();
    }

    // The peer's encodings of every case, decoded here.
    static void fromPeer(const QString& format, const std::map<QString, Case>& cases,
                         const std::function<Value(const QByteArray&)>& decode,
                         const std::function<QByteArray(const Value&)>& encodeWithReferences) {
        const QJsonObject encoded = run({{"format", format}, {"mode", "encode"}}).value("cases").toObject();
        // Equal counts, together with the lookup of each name in the loop, prove that both sides
        // list the same names.
        ASSERT_EQ(encoded.size(), qsizetype(cases.size())) << "the peer and this test list different cases";
        for (const auto& [name, c] : cases) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(encoded.contains(name));
            // The bytes travel as hex text because JSON strings cannot hold arbitrary binary data.
            const QByteArray bytes = QByteArray::fromHex(encoded.value(name).toString().toLatin1());
            const Value v = decode(bytes);
            EXPECT_EQ(v, c.expect);
            if (c.check)
                c.check(v);
            if (c.sameBytes) {
                // Encodes the case's own value and not the one just decoded, so a reader fault
                // cannot hide a writer fault. For int_over this also covers the step from integer
                // to double.
                EXPECT_EQ(encodeWithReferences(c.sent()).toHex(), bytes.toHex());
            }
        }
    }

    // Our encodings, checked by the peer against its own values, without and with references.
    static void toPeer(const QString& format, const std::map<QString, Case>& cases,
                       const std::function<QByteArray(const Value&, EncodeOptions)>& encode) {
        for (bool references : {false, true}) {
            SCOPED_TRACE(references ? "references" : "no references");
            QJsonObject sent;
            for (const auto& [name, c] : cases) {
                // Without references a cycle could not be written to an end, and a shared node
                // would arrive as separate copies.
                if (c.needsReferences && !references)
                    continue;
                sent.insert(name, QString::fromLatin1(encode(c.sent(), {.references = references}).toHex()));
            }
            const QJsonObject results =
                run({{"format", format}, {"mode", "check"}, {"identity", references}, {"cases", sent}})
                    .value("results")
                    .toObject();
            // Guards the loop below, which would pass without checking anything if the peer had
            // failed and returned no results.
            ASSERT_EQ(results.size(), sent.size());
            for (auto it = results.begin(); it != results.end(); ++it)
                EXPECT_EQ(it.value().toString().toStdString(), "") << it.key().toStdString();
        }
    }
};

} // namespace

TEST_F(Peer, Amf3FromPeer) {
    // References are on for the re-encoding because the peer's bytes, to which it is compared,
    // contain them.
    fromPeer(
        "amf3", amf3Cases(), [](const QByteArray& b) { return Amf3Reader::decode(b); },
        [](const Value& v) { return Amf3Writer::encode(v, {.references = true}); });
}

TEST_F(Peer, Amf3ToPeer) {
    toPeer("amf3", amf3Cases(), [](const Value& v, EncodeOptions o) { return Amf3Writer::encode(v, o); });
}

TEST_F(Peer, Amf0FromPeer) {
    fromPeer(
        "amf0", amf0Cases(), [](const QByteArray& b) { return Amf0Reader::decode(b); },
        [](const Value& v) { return Amf0Writer::encode(v, {.references = true}); });
}

TEST_F(Peer, Amf0ToPeer) {
    // The options are passed through unchanged, so toPeer decides in its two passes whether
    // references are written.
    toPeer("amf0", amf0Cases(), [](const Value& v, EncodeOptions o) { return Amf0Writer::encode(v, o); });
}
