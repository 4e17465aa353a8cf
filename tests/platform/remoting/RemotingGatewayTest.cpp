/*
 * Runs remoting calls against the gateway mostly as bytes: the fixture encodes an envelope, passes
 * it to the gateway's respond() and decodes the reply, so these checks also depend on the envelope
 * codec in both directions. The handlers registered before each test give one path each: an echoed
 * argument, a count, a fault with its own code and an ordinary exception. The tests cover a batch,
 * calls that fail one by one, and input that is no envelope at all.
 */
#include "platform/remoting/server/RemotingGateway.h"
#include "platform/remoting/Envelope.h"
#include "platform/remoting/server/ServerFault.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::remoting;
using amf::Value;

namespace {

class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QList::value(0) yields a default Value when the list is empty, so a call without
        // arguments does not index out of range.
        gateway.registerHandler("Service.echo", [](const QList<Value>& args) { return args.value(0); });
        gateway.registerHandler("Service.count", [](const QList<Value>& args) { return Value(args.size()); });
        // The explicit return type is needed: a body that only throws would otherwise be deduced
        // to return void.
        gateway.registerHandler("Service.fault", [](const QList<Value>&) -> Value {
            throw ServerFault("Server.Processing", "It broke", "at line 3");
        });
        gateway.registerHandler("Service.error",
                                [](const QList<Value>&) -> Value { throw IllegalOperationError("Not now"); });
    }

    Envelope respond(ObjectEncoding encoding, const QList<EnvelopeMessage>& messages) {
        Envelope e;
        e.version = quint16(encoding);
        e.messages = messages;
        return decodeEnvelope(gateway.respond(encodeEnvelope(e, BodyLayout::ArgumentList)));
    }

    RemotingGateway gateway;
};

} // namespace

TEST_F(GatewayTest, AnswersEveryCallOfABatchInOrder) {
    // The reply must use the version of the request, so the same batch runs once in each encoding.
    for (ObjectEncoding encoding : {ObjectEncoding::Amf0, ObjectEncoding::Amf3}) {
        SCOPED_TRACE(int(encoding));
        // The response URI ties an answer to its call: "/1" in the request comes back as the
        // target "/1/onResult".
        const Envelope reply = respond(encoding, {{"Service.echo", "/1", Value::array({"hi"})},
                                                  {"Service.count", "/2", Value::array({1, 2, 3})}});
        EXPECT_EQ(reply.version, quint16(encoding));
        ASSERT_EQ(reply.messages.size(), 2);
        EXPECT_EQ(reply.messages[0].targetUri, "/1/onResult");
        EXPECT_EQ(reply.messages[0].responseUri, "null");
        EXPECT_EQ(reply.messages[0].body, Value("hi"));
        EXPECT_EQ(reply.messages[1].targetUri, "/2/onResult");
        EXPECT_EQ(reply.messages[1].body.toInt(), 3);
    }
}

TEST_F(GatewayTest, FailedCallsAnswerWithStatusObjects) {
    const struct {
        const char* operation;
        Value body;
        QString code, description;
    } cases[] = {
        {"Service.fault", Value::array({}), "Server.Processing", "It broke"},
        {"Service.error", Value::array({}), "Server.Processing", "Not now"},
        {"Service.missing", Value::array({}), "Server.ResourceNotFound",
         "Unknown operation 'Service.missing'"},
        {"Service.echo", Value("not a list"), "Server.Call.Failed",
         "Call arguments are not an array (got string)"},
    };
    // A ServerFault keeps its own code, while the plain exception is answered with
    // "Server.Processing" and its message as description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const Envelope reply = respond(ObjectEncoding::Amf3, {{c.operation, "/5", c.body}});
        ASSERT_EQ(reply.messages.size(), 1);
        EXPECT_EQ(reply.messages[0].targetUri, "/5/onStatus");
        const Value status = reply.messages[0].body;
        EXPECT_EQ(status["level"], Value("error"));
        EXPECT_EQ(status["code"].toString(), c.code);
        EXPECT_EQ(status["description"].toString(), c.description);
    }
    // The third ServerFault argument arrives as "details"; this request uses AMF0, where the loop
    // used AMF3.
    EXPECT_EQ(respond(ObjectEncoding::Amf0, {{"Service.fault", "/1", Value::array({})}})
                  .messages[0]
                  .body["details"],
              Value("at line 3"));
}

TEST_F(GatewayTest, MalformedRequestIsAFormatError) {
    // Unlike a failed call, which is answered, bytes that cannot be decoded throw to the caller.
    // Empty input counts as malformed, not as an empty batch.
    EXPECT_THROW(gateway.respond("garbage"), FormatError);
    EXPECT_THROW(gateway.respond({}), FormatError);
}
