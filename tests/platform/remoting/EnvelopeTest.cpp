/*
 * Pins the remoting envelope format from both sides: hand-written bytes are compared with what
 * encodeEnvelope writes, and decodeEnvelope is run on those and on further hand-built input. Two
 * small helpers build the length-prefixed names and the one-message requests. Argument lists are
 * read back through argumentsOf, which unwraps the array that forms a request body. The later
 * tests turn to refusal, where damaged, oversized or cross-referencing input has to end in a
 * FormatError rather than a partial result.
 */
#include "platform/remoting/Envelope.h"

#include "platform/amf/Amf0Writer.h"
#include "platform/core/Error.h"

#include "support/Hex.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::hex;
using namespace platform::remoting;
using amf::Value;

namespace {

// Puts a two-byte length, high byte first, before the text: "n_xml" becomes 00 05 and then its
// five bytes. The length has 16 bits, so s may hold at most 65535 bytes.
QByteArray str16(const QByteArray& s) {
    QByteArray out;
    out.append(char(s.size() >> 8)).append(char(s.size() & 0xFF)).append(s);
    return out;
}

// The encoding's numeric value doubles as the envelope version, so Amf3 comes out as 00 03. The
// arguments become one array, which makes up the whole message body.
Envelope request(ObjectEncoding encoding, const QString& target, const QString& response, QList<Value> args) {
    Envelope e;
    e.version = quint16(encoding);
    e.messages.append({target, response, Value::array(std::move(args), {})});
    return e;
}

} // namespace

TEST(Envelope, RequestAndReplyMatchTheReferenceBytes) {
    // Version 0, no headers and one message. The names take 0x0C and 2 bytes, and the body length
    // 0x0A covers the array marker, the count 1 and the string "hi": 1 + 4 + 5 bytes.
    const QByteArray echoAmf0 = hex("00 00 00 00 00 01 00 0C 53 65 72 76 69 63 65 2E 65 63 68 6F 00 02 2F 31 "
                                    "00 00 00 0A 0A 00 00 00 01 02 00 02 68 69");
    EXPECT_EQ(
        encodeEnvelope(request(ObjectEncoding::Amf0, "Service.echo", "/1", {"hi"}), BodyLayout::ArgumentList)
            .toHex(' '),
        echoAmf0.toHex(' '));

    // Version 3: the argument array stays AMF0, each argument switches to AMF3 on its own.
    const QByteArray echoAmf3 = hex("00 03 00 00 00 01 00 0C 53 65 72 76 69 63 65 2E 65 63 68 6F 00 02 2F 31 "
                                    "00 00 00 0A 0A 00 00 00 01 11 06 05 68 69");
    EXPECT_EQ(
        encodeEnvelope(request(ObjectEncoding::Amf3, "Service.echo", "/1", {"hi"}), BodyLayout::ArgumentList)
            .toHex(' '),
        echoAmf3.toHex(' '));

    // A reply body is the bare value with no array around it, and its length is written as FF FF
    // FF FF instead of a count. The encoder has to keep this difference between the two layouts.
    const QByteArray reply = hex("00 00 00 00 00 01 00 0B 2F 31 2F 6F 6E 52 65 73 75 6C 74 00 04 6E 75 6C 6C "
                                 "FF FF FF FF 02 00 02 68 69");
    Envelope r;
    r.version = 0;
    r.messages.append({"/1/onResult", "null", "hi"});
    EXPECT_EQ(encodeEnvelope(r, BodyLayout::Value).toHex(' '), reply.toHex(' '));

    // The same bytes are used for reading, so encoder and decoder are each held to the fixed form
    // and cannot drift together.
    const Envelope decoded = decodeEnvelope(echoAmf3);
    EXPECT_EQ(decoded.version, 3);
    ASSERT_EQ(decoded.messages.size(), 1);
    EXPECT_EQ(decoded.messages[0].targetUri, "Service.echo");
    EXPECT_EQ(decoded.messages[0].responseUri, "/1");
    EXPECT_EQ(argumentsOf(decoded.messages[0].body), QList<Value>{"hi"});

    const Envelope decodedReply = decodeEnvelope(reply);
    ASSERT_EQ(decodedReply.messages.size(), 1);
    EXPECT_EQ(decodedReply.messages[0].targetUri, "/1/onResult");
    EXPECT_EQ(decodedReply.messages[0].responseUri, "null");
    EXPECT_EQ(decodedReply.messages[0].body, Value("hi"));
}

TEST(Envelope, ReadsClassicAmf0ClientWithXmlReference) {
    // The argument array is reference #0, the object #1, the XML document #2.
    const QByteArray xml = "<a><b>0123456789</b><c>0123456789a</c></a>";
    // The 2A in the XML length below is written by hand and must equal this size. The check
    // catches an edited text before it shows up as a puzzling decode error.
    ASSERT_EQ(xml.size(), 42);
    QByteArray body = hex("0A 00 00 00 01 03") + str16("n_xml") + hex("0F 00 00 00 2A") + xml +
                      str16("n_xml_ref") + hex("07 00 02 00 00 09");
    // The parts add up to 6 + 7 + 5 + 42 + 11 + 6 = 77 bytes, the 4D declared in the message head.
    // The last six are the reference 07 00 02 and the object end 00 00 09.
    ASSERT_EQ(body.size(), 0x4D);
    const QByteArray bytes =
        hex("00 00 00 00 00 01") + str16("Svc.store") + str16("/1") + hex("00 00 00 4D") + body;

    const Envelope e = decodeEnvelope(bytes);
    ASSERT_EQ(e.messages.size(), 1);
    const QList<Value> args = argumentsOf(e.messages[0].body);
    ASSERT_EQ(args.size(), 1);
    EXPECT_TRUE(args[0]["n_xml"].isXmlDocument());
    EXPECT_EQ(args[0]["n_xml"].toString(), QString::fromUtf8(xml));
    // Holds only if the XML document takes a slot in the AMF0 reference table; otherwise index 2
    // would point at nothing.
    EXPECT_EQ(args[0]["n_xml_ref"], args[0]["n_xml"]);
}

TEST(Envelope, ReadsClassicAmf3ClientAndWholeListSwitchedToAmf3) {
    // After the switch byte 11, 0A 0B 01 opens a dynamic object without a class name, 03 61 is the
    // key "a", 04 01 the integer 1, and the last 01 ends the members.
    const QByteArray object = hex("0A 00 00 00 01 11 0A 0B 01 03 61 04 01 01"); // [{a:1}]
    // Here the switch comes before the list itself. In 09 05 01 the 05 is 2 * 2 + 1, meaning two
    // elements stored inline, and 01 says there are no named entries.
    const QByteArray wholeList = hex("11 09 05 01 06 03 61 04 01");             // AMF3 ["a", 1]
    // Declared lengths that do not fit (0x4F, 0) are not trusted.
    const QByteArray bytes = hex("00 03 00 00 00 02") + str16("ClassicService.storeObject") + str16("/251") +
                             hex("00 00 00 4F") + object + str16("S.list") + str16("/252") +
                             hex("00 00 00 00") + wholeList;
    const Envelope e = decodeEnvelope(bytes);
    // The first body has 14 bytes although 0x4F declares 79. Finding the second message therefore
    // depends on where the first value ends, not on the declared length.
    ASSERT_EQ(e.messages.size(), 2);
    EXPECT_EQ(e.messages[0].responseUri, "/251");
    const QList<Value> first = argumentsOf(e.messages[0].body);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0], Value::object({{"a", 1}}));
    EXPECT_EQ(argumentsOf(e.messages[1].body), (QList<Value>{"a", 1}));
}

TEST(Envelope, HeadersTravelBothWays) {
    Envelope e;
    e.version = 3;
    // The flag and the object value must both survive the round trip; the header value is compared
    // with the one put in here.
    e.headers.append({"Credentials", true, Value::object({{"userid", "u"}, {"password", "p"}})});
    e.messages.append({"S.op", "/1", Value::array({1.5, Value::null()})});
    const QByteArray bytes = encodeEnvelope(e, BodyLayout::ArgumentList);
    const Envelope back = decodeEnvelope(bytes);
    ASSERT_EQ(back.headers.size(), 1);
    EXPECT_EQ(back.headers[0].name, "Credentials");
    EXPECT_TRUE(back.headers[0].mustUnderstand);
    EXPECT_EQ(back.headers[0].value, e.headers[0].value);
    EXPECT_EQ(argumentsOf(back.messages[0].body), (QList<Value>{1.5, Value::null()}));

    // An unknown header length (0xFFFFFFFF), AMF0 value.
    const QByteArray unknownLength = hex("00 00 00 01") + str16("h") + hex("00 FF FF FF FF 01 01 00 00");
    // The input holds version 0, one header "h" with a clear must-understand flag, the value 01 01
    // for true, and a message count of zero. An envelope without messages is accepted.
    const Envelope h = decodeEnvelope(unknownLength);
    ASSERT_EQ(h.headers.size(), 1);
    EXPECT_EQ(h.headers[0].value, Value(true));
    EXPECT_TRUE(h.messages.isEmpty());
}

// In the first case an empty array takes slot 0 and 07 00 00 refers to it. In the second, "a"
// enters the AMF3 string table and 06 00 asks for string 0. If a table lived on into the next
// body, both would decode without an error.
TEST(Envelope, ReferenceTablesResetAtEveryBody) {
    // Each second body points at what only the first body's context holds.
    const struct {
        const char* name;
        QByteArray first;
        QByteArray second;
    } cases[] = {
        {"AMF0 object reference", hex("0A 00 00 00 00"), hex("07 00 00")},
        {"AMF3 string reference", hex("11 06 03 61"), hex("11 06 00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = hex("00 03 00 00 00 02") + str16("S.a") + str16("/1") + hex("FF FF FF FF") +
                                 c.first + str16("S.b") + str16("/2") + hex("FF FF FF FF") + c.second;
        EXPECT_THROW(decodeEnvelope(bytes), FormatError);
    }
}

TEST(Envelope, RejectsWhatIsNoEnvelope) {
    const QByteArray valid =
        encodeEnvelope(request(ObjectEncoding::Amf3, "Service.echo", "/1", {Value::object({{"k", "v"}}), 42}),
                       BodyLayout::ArgumentList);
    // The full bytes must decode first; otherwise the failures of the prefixes below would prove
    // nothing.
    ASSERT_NO_THROW(decodeEnvelope(valid));
    // Cuts the envelope at every length from empty to one byte short, so running out of input is
    // tried inside each field and must give FormatError each time.
    for (qsizetype n = 0; n < valid.size(); ++n)
        EXPECT_THROW(decodeEnvelope(valid.left(n)), FormatError) << "prefix of " << n << " bytes";

    // Most rows differ from good input in one respect: the version 1 row is complete with zero
    // counts, and the last row declares 65535 messages but brings none. The HTML page puts the
    // bytes of "<h" where the version belongs.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"trailing bytes", valid + "x"},
        {"HTML page", "<html><body>Error</body></html>"},
        {"version 1", hex("00 01 00 00 00 00")},
        {"reserved marker", hex("00 00 00 00 00 01") + str16("S.a") + str16("/1") + hex("FF FF FF FF 04")},
        {"huge declared message count", hex("00 00 00 00 FF FF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(decodeEnvelope(c.bytes), FormatError);
    }
}

TEST(Envelope, OversizedEnvelopeIsRefusedUnread) {
    // One byte past the limit. Read as an envelope, these zeros would be version 0 with empty
    // counts and trailing bytes, which is a FormatError too, so the message text below is what
    // shows that the size was the reason.
    QByteArray big(kMaxEnvelopeBytes + 1, '\0');
    try {
        decodeEnvelope(big);
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_TRUE(e.message().contains("larger than")) << e.message().toStdString();
    }
}

TEST(Envelope, ArgumentsMustBeAList) {
    EXPECT_THROW(argumentsOf(Value("bare")), FormatError);
    EXPECT_THROW(argumentsOf(Value::object({{"a", 1}})), FormatError);
    // An empty array is a valid list of no arguments, unlike the bare value and the object above,
    // which are refused.
    EXPECT_EQ(argumentsOf(Value::array({})), QList<Value>{});
}
