// The logger gateway as the remote logger meets it: real remoting calls over loopback.
#include "GatewayFixture.h"

using namespace standin::gateways;
using namespace standin::gateways::testing;
using Kind = LogRecord::Kind;

namespace {

class LoggerGatewayTest : public GatewayTest {};

const QList<Value> kErrorArgs = {1009, "TypeError", "Cannot access a property of null", Value::null()};
const QList<Value> kEventArgs = {"ioError", Value::null(), "", "", "-1", "", "at Logger.send()"};

} // namespace

TEST_F(LoggerGatewayTest, KeepsEachKindWithItsRawArgumentsInOrder) {
    for (ObjectEncoding encoding : {ObjectEncoding::Amf3, ObjectEncoding::Amf0}) {
        SCOPED_TRACE(encoding == ObjectEncoding::Amf3 ? "AMF3" : "AMF0");
        services.clearRecords();
        EXPECT_TRUE(call(LoggerGateway::LOG, {"trace one"}, encoding).ok);
        EXPECT_TRUE(call(LoggerGateway::LOG_ERROR, kErrorArgs, encoding).ok);
        EXPECT_TRUE(call(LoggerGateway::LOG_ERROR_EVENT, kEventArgs, encoding).ok);
        const Answer last = call(LoggerGateway::LOG_GENERAL_ERROR, {"code:'Server.Processing', "}, encoding);
        EXPECT_TRUE(last.ok);
        EXPECT_TRUE(last.result.isNull());

        const LogRecords& records = services.logRecords();
        ASSERT_EQ(records.size(), 4);
        EXPECT_EQ(records.at(0).kind, Kind::Trace);
        EXPECT_EQ(records.at(1).kind, Kind::Error);
        EXPECT_EQ(records.at(2).kind, Kind::ErrorEvent);
        EXPECT_EQ(records.at(3).kind, Kind::GeneralError);
        EXPECT_EQ(records.at(0).arguments, QList<Value>{"trace one"});
        // Raw values: AMF3 keeps the id an integer, AMF0 has only doubles; a missing stack stays null.
        EXPECT_EQ(records.at(1).argument(0), encoding == ObjectEncoding::Amf3 ? Value(1009) : Value(1009.0));
        EXPECT_TRUE(records.at(1).argument(3).isNull());
        EXPECT_EQ(records.at(2).arguments, kEventArgs);
        EXPECT_EQ(records.ofKind(Kind::GeneralError).size(), 1);
        EXPECT_EQ(services.calls().size(), 4);
        EXPECT_EQ(services.calls().last().envelopeVersion, quint16(encoding));
    }
}

TEST_F(LoggerGatewayTest, RefusesCallsOfTheWrongShapeWithoutKeepingThem) {
    struct Case {
        const char* what;
        QString operation;
        QList<Value> args;
        const char* inDescription;
    } cases[] = {
        {"Status as a number", LoggerGateway::LOG_ERROR_EVENT, {"ioError", "", "", "", -1, "", ""}, "Status"},
        {"Status not decimal",
         LoggerGateway::LOG_ERROR_EVENT,
         {"ioError", "", "", "", "none", "", ""},
         "Status"},
        {"event without stack",
         LoggerGateway::LOG_ERROR_EVENT,
         {"ioError", "", "", "", "-1", ""},
         "7 argument"},
        {"error without stack", LoggerGateway::LOG_ERROR, {1, "Error", "boom"}, "4 argument"},
        {"error id as text", LoggerGateway::LOG_ERROR, {"1", "Error", "boom", ""}, "errorID"},
        {"trace as a number", LoggerGateway::LOG, {42}, "text"},
        {"general error as null", LoggerGateway::LOG_GENERAL_ERROR, {Value::null()}, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = call(c.operation, c.args);
        ASSERT_TRUE(a.done);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.fault.code, "Server.Call.Failed");
        EXPECT_TRUE(a.fault.description.contains(QLatin1String(c.inDescription)))
            << a.fault.description.toStdString();
    }
    EXPECT_TRUE(services.logRecords().isEmpty());
    // The call log still shows what was sent.
    EXPECT_EQ(services.calls().size(), qsizetype(std::size(cases)));
    EXPECT_EQ(services.calls().at(0).arguments.value(4), Value(-1));
}

TEST_F(LoggerGatewayTest, WhatIsNotAnEnvelopeIsRefusedAtTheDoor) {
    struct Case {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        int status;
    } cases[] = {
        {"empty", "application/x-amf", "", 400},
        {"garbage", "application/x-amf", QByteArray("\x00\x03\xff\xff\xff", 5), 400},
        {"cut-off call", "application/x-amf", QByteArray("\x00\x00\x00\x00\x00\x01\x00\x0cLoggerServic", 19),
         400},
        {"not AMF", "text/plain", "LoggerService.Log", 415},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(post(services.gatewayUrl(), c.contentType, c.body).status, c.status);
    }
    EXPECT_EQ(get(services.gatewayUrl()).status, 405);
    EXPECT_EQ(get(QUrl(services.publicBase() + "/elsewhere")).status, 404);
    EXPECT_TRUE(services.logRecords().isEmpty());
    // The gateway goes on serving.
    EXPECT_TRUE(call(LoggerGateway::LOG, {"after"}).ok);
}
