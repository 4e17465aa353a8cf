#include "ServicesGatewayFixture.h"

#include "platform/core/ErrorEvents.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "services/errors/VariableNullError.h"

namespace services::testing {
namespace {

using Kind = LogRecord::Kind;

// Raises `error` in the innermost of three guarded operations.
void threeDeep(const std::function<void()>& raise) {
    ErrorServices::guard([&] { ErrorServices::guard([&] { ErrorServices::guard(raise); }); });
}

// Hands back the exception that left the outermost guard, or null if none did. Tests that care
// just about the log drop the result; the catch keeps the error from ending the test.
std::exception_ptr raised(const std::function<void()>& raise) {
    try {
        threeDeep(raise);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Picks one argument from each record in list order, so a whole sequence compares at once. Index 2
// is the message of an error record; index 0 is the text of a general error or trace.
QStringList texts(const QList<LogRecord>& list, int argument) {
    QStringList out;
    for (const LogRecord& r : list)
        out << r.argument(argument).toString();
    return out;
}

class LoggerTest : public ServicesGatewayTest {
protected:
    // The base goes first: it empties the logger and writes the gateway addresses into the
    // settings. A reset after Initialize would undo it.
    void SetUp() override {
        ServicesGatewayTest::SetUp();
        Logger::Initialize(settings);
    }
};

TEST_F(LoggerTest, ErrorThreeGuardsDeepIsLoggedOnceWithItsFields) {
    std::exception_ptr inner;
    std::exception_ptr outer = raised([&] {
        try {
            throw errors::VariableNullError("roomName", {}, 17);
        } catch (...) {
            // Taken before the guards see the error, so the comparison below tells whether they
            // passed on this object or threw a copy.
            inner = std::current_exception();
            throw;
        }
    });
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer, inner) << "the caller must get the same error object";

    ASSERT_TRUE(waitFor([&] { return records(Kind::Error).size() == 1; }));
    const LogRecord r = records(Kind::Error).first();
    ASSERT_EQ(r.arguments.size(), 4);
    EXPECT_EQ(r.argument(0), Value(17));
    EXPECT_EQ(r.argument(1), Value("VariableNullError")); // the error's class name
    EXPECT_EQ(r.argument(2), Value("Variable 'roomName' is null."));
    EXPECT_TRUE(r.argument(3).isString());
    EXPECT_FALSE(r.argument(3).toString().isEmpty());

    // The same object through another guard: not logged again.
    EXPECT_THROW(ErrorServices::guard([&] { std::rethrow_exception(outer); }), errors::VariableNullError);
    // Gives a second call time to arrive; without the pause a count of 1 would also hold while a
    // duplicate was still on its way.
    settle();
    EXPECT_EQ(callCount(Logger::LOG_ERROR), 1);
}

TEST_F(LoggerTest, TwoDifferentErrorsInARowAreBothLogged) {
    raised([] { throw platform::Error("first"); });
    raised([] { throw std::runtime_error("second"); });
    ASSERT_TRUE(waitFor([&] { return records(Kind::Error).size() == 2; }));
    EXPECT_EQ(texts(records(Kind::Error), 2), QStringList({"first", "second"}));
    // An error without a recorded stack sends none.
    EXPECT_TRUE(records(Kind::Error).at(1).argument(3).isNull());
}

TEST_F(LoggerTest, ErrorsLoggedWhileTheFirstCallHangsFollowInOrder) {
    gateways.scripts().set(Logger::LOG_ERROR, CallScript::stall().onlyOnce());
    for (const char* m : {"one", "two", "three"})
        raised([m] { throw platform::Error(m); });
    ASSERT_TRUE(waitFor([&] { return gateways.heldCount() == 1; }));
    settle();
    EXPECT_EQ(callCount(Logger::LOG_ERROR), 1);
    // A record stays in its queue until its call ends: one in flight plus two waiting makes 3,
    // though the gateway has seen one call.
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), 3);
    EXPECT_TRUE(Logger::isBusy(Logger::Queue::Errors));

    gateways.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return records(Kind::Error).size() == 3; }));
    EXPECT_EQ(texts(records(Kind::Error), 2), QStringList({"one", "two", "three"}));
    // The gateway records a call before the client has its answer, so the queue may still be busy
    // when the third record shows up.
    ASSERT_TRUE(waitFor([] { return !Logger::isBusy(Logger::Queue::Errors); }));
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), 0);
}

TEST_F(LoggerTest, AGatewayThatNeverAnswersHoldsAQueueOnlyUntilTheTimeOut) {
    gateways.scripts().set(Logger::LOG_GENERAL_ERROR, CallScript::stall());
    Logger::LogGeneralError("a");
    Logger::LogGeneralError("b");
    ASSERT_TRUE(waitFor([&] { return gateways.heldCount() == 1; }));

    clock.advance(Logger::kCallTimeoutMs - 1);
    settle();
    EXPECT_EQ(callCount(Logger::LOG_GENERAL_ERROR), 1);

    // Now the limit is reached: the call for "a" is given up and "b" goes out. The list shows "a"
    // once, so a timed-out record is not sent again.
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return callCount(Logger::LOG_GENERAL_ERROR) == 2; }));
    EXPECT_EQ(texts(records(Kind::GeneralError), 0), QStringList({"a", "b"}));
    clock.advance(Logger::kCallTimeoutMs);
    ASSERT_TRUE(waitFor([] { return Logger::queued(Logger::Queue::GeneralErrors) == 0; }));
}

TEST_F(LoggerTest, SwitchesHoldTheirOwnQueues) {
    struct Case {
        bool logErrors;
        bool logTraces;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.logErrors ? "traces off" : "errors off");
        // The two cases share the static logger and one gateway, so both start from zero before
        // the switches are set; otherwise left-over calls would upset the totals below.
        Logger::resetForTests();
        gateways.clearRecords();
        settings->setLogErrors(c.logErrors);
        settings->setLogTraces(c.logTraces);
        Logger::Initialize(settings);

        raised([] { throw platform::Error("e"); });
        ErrorServices::RecordIOErrorEvent(platform::IOErrorEvent("io"));
        Logger::LogGeneralError("g");
        Logger::LogTrace("t");
        // logErrors governs three queues, so with traces off the error, the event and the general
        // error make 3 calls; with errors off the trace alone makes 1.
        ASSERT_TRUE(waitFor([&] { return gateways.calls().size() == (c.logErrors ? 3 : 1); }));
        settle();
        EXPECT_EQ(gateways.calls().size(), c.logErrors ? 3 : 1);
        EXPECT_EQ(callCount(Logger::LOG), c.logTraces ? 1 : 0);
        const qsizetype held = c.logErrors ? 0 : 1;
        EXPECT_EQ(Logger::queued(Logger::Queue::Errors), held);
        EXPECT_EQ(Logger::queued(Logger::Queue::ErrorEvents), held);
        EXPECT_EQ(Logger::queued(Logger::Queue::GeneralErrors), held);
        EXPECT_EQ(Logger::queued(Logger::Queue::Traces), c.logTraces ? 0 : 1);

        // Switched on again, the next record takes the waiting one along, oldest first.
        settings->setLogErrors(true);
        settings->setLogTraces(true);
        Logger::LogGeneralError("g2");
        Logger::LogTrace("t2");
        // Traces off: 3 earlier calls plus g2, t and t2 make 6. Errors off: 1 earlier call plus g,
        // g2 and t2 make 4; "e" and "io" are not among them, as their queues got no new record.
        ASSERT_TRUE(waitFor([&] { return gateways.calls().size() == (c.logErrors ? 6 : 4); }));
        if (!c.logErrors)
            EXPECT_EQ(texts(records(Kind::GeneralError), 0), QStringList({"g", "g2"}));
        else
            EXPECT_EQ(texts(records(Kind::Trace), 0), QStringList({"t", "t2"}));
    }
}

TEST_F(LoggerTest, RecordsBeforeSettingsAreDeliveredInOrderOnceKnown) {
    Logger::resetForTests();
    raised([] { throw platform::Error("early 1"); });
    raised([] { throw platform::Error("early 2"); });
    settle();
    EXPECT_EQ(Logger::connection(), nullptr);
    EXPECT_EQ(gateways.calls().size(), 0);

    // Settings without a gateway address connect nothing either.
    auto none = std::make_shared<Settings>();
    none->setLoggerGatewayUrl(QString());
    Logger::Initialize(none);
    raised([] { throw platform::Error("early 3"); });
    EXPECT_EQ(Logger::connection(), nullptr);

    Logger::Initialize(settings);
    EXPECT_EQ(Logger::connection(), nullptr) << "Initialize connects nothing";
    // A new record, not Initialize, opens the connection; it goes behind the three early ones,
    // which makes 4.
    raised([] { throw platform::Error("late"); });
    ASSERT_TRUE(waitFor([&] { return records(Kind::Error).size() == 4; }));
    EXPECT_EQ(texts(records(Kind::Error), 2), QStringList({"early 1", "early 2", "early 3", "late"}));
}

TEST_F(LoggerTest, RecordersSendTheirFieldTables) {
    ErrorServices::RecordIOErrorEvent(platform::IOErrorEvent("io text"));
    ErrorServices::RecordAsyncErrorEvent(
        platform::AsyncErrorEvent("async text", std::make_exception_ptr(platform::ArgumentError("bad"))));
    ErrorServices::RecordSecurityErrorEvent(platform::SecurityErrorEvent("security text"));
    ErrorServices::RecordNetStatusEvent(platform::rtmp::NetStatusEvent(
        Value::object({{"code", "NetConnection.Connect.Failed"}, {"level", "error"}})));
    ErrorServices::RecordStatusEvent(platform::StatusEvent("Microphone.Muted", "status"));
    ErrorServices::RecordHTTPStatusEvent(platform::HTTPStatusEvent(503));
    ASSERT_TRUE(waitFor([&] { return records(Kind::ErrorEvent).size() == 6; }));

    // Type, Text, Code, Level, Status, Error; the stack is the recorder's caller's.
    const QList<QList<Value>> expected{
        {"ioError", "io text", "", "", "-1", ""},
        {"asyncError", "async text", "", "", "-1", "ArgumentError: bad"},
        {"securityError", "security text", "", "", "-1", ""},
        {"netStatus", nullptr, "NetConnection.Connect.Failed", "error", "-1", ""},
        {"status", "", "Microphone.Muted", "status", "-1", ""},
        {"httpStatus", "", "", "", "503", ""},
    };
    // The six kinds share one queue, so record i stems from the i-th recorder call and matches row
    // i above. A status the event lacks is sent as the text "-1".
    const QList<LogRecord> got = records(Kind::ErrorEvent);
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(got[i].arguments.size(), 7);
        EXPECT_EQ(got[i].arguments.mid(0, 6), expected[i]);
        EXPECT_TRUE(got[i].argument(6).toString().startsWith("\tat "));
    }
}

TEST_F(LoggerTest, ResponderStatusTextInWireOrder) {
    // The text follows the order of the object's properties, not the alphabet, or code would
    // precede level. A null is written as 'null', and the last pair keeps its comma and space.
    ErrorServices::RecordResponderStatusEvent(Value::object(
        {{"level", "error"}, {"code", "Server.Processing"}, {"description", "Boom"}, {"details", nullptr}}));
    ASSERT_TRUE(waitFor([&] { return records(Kind::GeneralError).size() == 1; }));
    EXPECT_EQ(records(Kind::GeneralError).first().argument(0),
              Value("level:'error', code:'Server.Processing', description:'Boom', details:'null', "));
}

TEST_F(LoggerTest, SecretsNeverReachTheGateway) {
    // Set after Initialize, so the logger has to take the ticket from the shared settings later
    // than its start.
    settings->setTicket("ticket-7f3a9c");
    Logger::addSecret("5C9A0B1E-0000-4000-8000-ABCDEFABCDEF");
    raised([] { throw platform::Error("login with ticket-7f3a9c failed"); });
    ErrorServices::RecordNetStatusEvent(platform::rtmp::NetStatusEvent(
        Value::object({{"code", "X"},
                       {"level", "error"},
                       {"description", "session 5C9A0B1E-0000-4000-8000-ABCDEFABCDEF"}})));
    Logger::LogTrace("ticket-7f3a9c");
    ASSERT_TRUE(waitFor([&] { return gateways.logRecords().size() == 3; }));
    for (const LogRecord& r : gateways.logRecords().all()) {
        for (const Value& a : r.arguments) {
            EXPECT_FALSE(a.toString().contains("ticket-7f3a9c")) << a.toString().toStdString();
            EXPECT_FALSE(a.toString().contains("5C9A0B1E")) << a.toString().toStdString();
        }
    }
    EXPECT_EQ(records(Kind::Error).first().argument(2), Value("login with [redacted] failed"));
}

TEST_F(LoggerTest, FullQueueDropsTheOldestWaitingRecordNeverTheOneInFlight) {
    gateways.scripts().set(Logger::LOG_ERROR, CallScript::stall().onlyOnce());
    raised([] { throw std::runtime_error("in flight"); });
    // The first call must be hanging at the gateway before the flood begins, or it would not yet
    // count as in flight.
    ASSERT_TRUE(waitFor([&] { return gateways.heldCount() == 1; }));

    constexpr int kLogged = 100'000;
    for (int i = 0; i < kLogged; ++i)
        raised([i] { throw std::runtime_error(std::to_string(i)); });
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), Logger::kMaxQueuedRecords);
    EXPECT_EQ(Logger::dropped(Logger::Queue::Errors), kLogged + 1 - Logger::kMaxQueuedRecords);

    gateways.releaseHeld();
    // The queue drains one call at a time, hence the longer limit. The result is ignored because
    // the next line reports the count actually reached.
    waitFor([&] { return records(Kind::Error).size() == Logger::kMaxQueuedRecords; }, 20'000);
    ASSERT_EQ(records(Kind::Error).size(), Logger::kMaxQueuedRecords);
    const QStringList sent = texts(records(Kind::Error), 2);
    EXPECT_EQ(sent.first(), "in flight");
    // The record in flight takes one place, so the newest kMaxQueuedRecords - 1 numbers remain.
    // With a limit of 1,000, say, 99,001 to 99,999 would follow "in flight".
    EXPECT_EQ(sent.at(1), QString::number(kLogged - Logger::kMaxQueuedRecords + 1));
    EXPECT_EQ(sent.last(), QString::number(kLogged - 1));
}

} // namespace
} // namespace services::testing
