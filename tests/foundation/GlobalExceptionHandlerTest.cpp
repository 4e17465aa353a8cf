/*
 * Checks the path of an uncaught error from the dispatcher through GlobalExceptionHandler to its
 * list of actions, and whether the runtime's own display follows. GlobalExceptionHandler::init()
 * names the source of the events and has to come before a handler is made. The handler then runs
 * its actions in order and suppresses the default display unless told otherwise or stopped by a
 * throwing action. RecordingAction notes the calls and LogCapture the written lines, so both
 * outcomes can be compared.
 */
#include "foundation/error/GlobalExceptionHandler.h"
#include "foundation/error/LogHandlerAction.h"
#include "platform/core/Error.h"
#include "platform/core/TestClock.h"
#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <stdexcept>

using foundation::error::GlobalExceptionHandler;
using foundation::error::LogHandlerAction;

namespace {

struct LogLine {
    QtMsgType type;
    QString category;
    QString text;
};

// Captures every message for the lifetime of the object.
class LogCapture {
public:
    LogCapture() {
        s_lines = &lines;
        // Installed after s_lines is set, so the first message already finds the list.
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    // Filters by logging category, which separates the lines of the log action from those the
    // runtime writes itself.
    std::vector<LogLine> in(const char* category) const {
        std::vector<LogLine> out;
        for (const auto& l : lines)
            if (l.category == QLatin1String(category))
                out.push_back(l);
        return out;
    }
    std::vector<LogLine> lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (s_lines)
            s_lines->push_back({type, QString::fromLatin1(context.category), text});
    }
    // Shared by the class because Qt's handler is a plain function; captures must therefore not
    // overlap.
    static inline std::vector<LogLine>* s_lines = nullptr;
    QtMessageHandler m_previous;
};

// Records what it is given, in a shared order list.
class RecordingAction : public foundation::error::IGlobalExceptionHandlerAction {
public:
    // The order list is held by reference and has to outlive the action. Several actions share it,
    // which makes their sequence visible.
    RecordingAction(std::vector<QString>& order, QString name, bool throws = false)
        : m_order(order), m_name(std::move(name)), m_throws(throws) {}
    void handle(const std::exception_ptr& error) override {
        // Noted before the throw, so an action that fails still appears in the order.
        m_order.push_back(m_name);
        received.push_back(error);
        if (m_throws)
            throw std::runtime_error("action failed");
    }
    std::vector<std::exception_ptr> received;

private:
    std::vector<QString>& m_order;
    QString m_name;
    bool m_throws;
};

class GlobalExceptionHandlerTest : public ::testing::Test {
protected:
    // Handlers are made inside the test bodies, after this call, and are gone again before
    // TearDown() resets the source.
    void SetUp() override { GlobalExceptionHandler::init(platform::uncaughtErrorEvents()); }
    void TearDown() override { GlobalExceptionHandler::resetForTests(); }
};

// Throws and catches the value to get a pointer to a real exception of type T, as the runtime
// would hold it.
template <class T> std::exception_ptr thrown(T value) {
    try {
        throw value;
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

TEST_F(GlobalExceptionHandlerTest, AnErrorThrownFromATimerIsHandledOnceAndLogged) {
    platform::TestClock clock;
    // Puts the timer on the test clock, so time passes only through advance() and the test need
    // not wait.
    platform::TestClock::Scope scope(clock);
    std::vector<QString> order;
    auto recorder = std::make_shared<RecordingAction>(order, "recorder");
    GlobalExceptionHandler handler;
    handler.handlerActions = {std::make_shared<LogHandlerAction>(), recorder};

    platform::Timer timer(1000, true);
    QString stack;
    timer.onTimeout([&] {
        platform::Error error(QStringLiteral("Room state broken"), 7);
        // Taken from the same error that is thrown, since the logged line must contain exactly
        // this stack.
        stack = error.stackTrace();
        throw error;
    });
    timer.start();

    LogCapture log;
    // One millisecond short of the interval, so nothing may have fired; the next step reaches
    // 1000.
    clock.advance(999);
    EXPECT_TRUE(order.empty());
    clock.advance(1);

    ASSERT_EQ(recorder->received.size(), 1u);
    const auto logged = log.in("UncaughtException");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, QtCriticalMsg);
    EXPECT_FALSE(stack.isEmpty());
    // The line holds the error's number, its message, a line break, a blank and the stack.
    EXPECT_EQ(logged[0].text, "7. Room state broken\n " + stack);
    // The runtime's own display was suppressed: nothing else was written.
    EXPECT_EQ(log.lines.size(), 1u);

    // The timer fires once, so five more intervals add nothing.
    clock.advance(5000);
    EXPECT_EQ(recorder->received.size(), 1u);
}

TEST(LogHandlerAction, LineFormat) {
    EXPECT_EQ(LogHandlerAction::formatLine(7, "x", "s"), "7. x\n s");
    // Counts "7", the dot, the blank, "x", the line break, the blank and "s", which shows that the
    // break is a single character.
    EXPECT_EQ(LogHandlerAction::formatLine(7, "x", "s").size(), 7);
    // Placeholders inside the parts are not filled in again.
    EXPECT_EQ(LogHandlerAction::formatLine(1, "bad %3 {2} %1", "at f()"), "1. bad %3 {2} %1\n at f()");
}

TEST(LogHandlerAction, WritesErrorsAndIgnoresOtherThrownValues) {
    LogHandlerAction action;
    LogCapture log;
    action.handle(thrown(std::runtime_error("plain failure")));
    action.handle(thrown(QStringLiteral("a thrown text")));
    action.handle(thrown(42));
    // A null pointer holds no exception; it must be accepted and write nothing.
    action.handle(std::exception_ptr());
    const auto logged = log.in("UncaughtException");
    ASSERT_EQ(logged.size(), 1u);
    // A standard exception carries neither number nor stack, so 0 and an empty text take their
    // places.
    EXPECT_EQ(logged[0].text, "0. plain failure\n ");
}

TEST_F(GlobalExceptionHandlerTest, ActionsRunInOrderAndGetAnyThrownValue) {
    std::vector<QString> order;
    auto a = std::make_shared<RecordingAction>(order, "a");
    auto b = std::make_shared<RecordingAction>(order, "b");
    GlobalExceptionHandler handler;
    // The log action stands between the recorders to show that a value it ignores still reaches
    // the action after it.
    handler.handlerActions = {a, std::make_shared<LogHandlerAction>(), b};

    LogCapture log;
    platform::reportUncaught(thrown(QStringLiteral("a text")), "test");
    EXPECT_EQ(order, (std::vector<QString>{"a", "b"}));
    ASSERT_EQ(b->received.size(), 1u);
    try {
        // Throwing it again shows that the value kept its type; another type would escape the
        // catch and fail the test.
        std::rethrow_exception(b->received[0]);
    } catch (const QString& s) {
        EXPECT_EQ(s, "a text");
    }
    EXPECT_TRUE(log.lines.empty()); // logged nothing, and the default display was suppressed
}

TEST_F(GlobalExceptionHandlerTest, WithoutPreventDefaultTheRuntimeDisplayFollows) {
    std::vector<QString> order;
    GlobalExceptionHandler handler;
    handler.handlerActions = {std::make_shared<RecordingAction>(order, "a")};
    // The actions still run; what changes is that the event is left for the runtime to display.
    handler.preventDefault = false;

    LogCapture log;
    platform::reportUncaught(thrown(platform::Error("shown by the runtime")), "test");
    EXPECT_EQ(order.size(), 1u);
    // No log action is in the list, so the single line comes from the runtime.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].type, QtCriticalMsg);
    EXPECT_TRUE(log.lines[0].text.contains("shown by the runtime"));
}

TEST_F(GlobalExceptionHandlerTest, AThrowingActionStopsTheLaterOnesAndTheDefaultIsNotSuppressed) {
    std::vector<QString> order;
    GlobalExceptionHandler handler;
    handler.handlerActions = {std::make_shared<RecordingAction>(order, "a", true),
                              std::make_shared<RecordingAction>(order, "b")};
    LogCapture log;
    // The failure of the action does not escape from this call. The handler stops before "b" and
    // before it suppresses the default, so the error is still reported.
    platform::reportUncaught(thrown(platform::Error("e")), "test");
    EXPECT_EQ(order, std::vector<QString>{"a"});
    EXPECT_FALSE(log.lines.empty()); // the runtime reports it
}

TEST_F(GlobalExceptionHandlerTest, EmptyListOnlySuppressesAndDestructionUnsubscribes) {
    {
        // Starts with no actions and with suppression on, so the error disappears without a line.
        GlobalExceptionHandler handler;
        LogCapture log;
        platform::reportUncaught(thrown(platform::Error("e")), "test");
        EXPECT_TRUE(log.lines.empty());
    }
    // The handler's destructor must remove its listener, or a later error would be sent to a
    // destroyed object.
    EXPECT_FALSE(
        platform::uncaughtErrorEvents().hasEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR));
}

TEST(GlobalExceptionHandlerInit, IsNeededBeforeAHandlerIsMade) {
    GlobalExceptionHandler::resetForTests();
    EXPECT_THROW(GlobalExceptionHandler(), platform::IllegalOperationError);

    // A dispatcher of its own shows that the handler listens to whatever init() was given, not to
    // a fixed source.
    platform::EventDispatcher source;
    GlobalExceptionHandler::init(source);
    std::vector<QString> order;
    GlobalExceptionHandler handler;
    handler.handlerActions = {std::make_shared<RecordingAction>(order, "a")};
    // Built by hand so that its state can be read after the dispatch.
    platform::UncaughtErrorEvent event(thrown(1), "test");
    source.dispatchEvent(event);
    EXPECT_EQ(order.size(), 1u);
    EXPECT_TRUE(event.isDefaultPrevented());
    // The source is local to this test, so the registration must not outlast it.
    GlobalExceptionHandler::resetForTests();
}
