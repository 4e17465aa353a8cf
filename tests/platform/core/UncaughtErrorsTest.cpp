/*
 * Checks the error class and the last stop for exceptions that have no caller left to catch them.
 * What a timer callback, a deferred call or a guarded() body throws becomes an UncaughtErrorEvent,
 * which names the place it came from. The event goes to one dispatcher shared by the whole
 * process, so a test must take its listeners off again or they would hear the errors of later
 * tests.
 */
#include "platform/core/UncaughtErrors.h"
#include "platform/core/Deferred.h"
#include "platform/core/Error.h"
#include "platform/core/TestClock.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace platform;

namespace {

// Collects what reaches the top of the event loop, and suppresses the default display.
struct Collector {
    QStringList seen;
    Collector() {
        uncaughtErrorEvents().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, {this, "c"},
                                               [this](Event& e) {
                                                   auto& u = static_cast<UncaughtErrorEvent&>(e);
                                                   seen << u.where + ": " + describeError(u.error);
                                                   u.preventDefault();
                                               });
    }
    // The listener holds this pointer, so it must not outlive the collector.
    ~Collector() { uncaughtErrorEvents().removeListenersOf(this); }
};

} // namespace

TEST(Error, CarriesIdMessageNameAndStack) {
    ArgumentError e("Parameter roomName cannot be null", 2007);
    EXPECT_EQ(e.errorID(), 2007);
    EXPECT_EQ(e.message(), "Parameter roomName cannot be null");
    EXPECT_EQ(e.name(), "ArgumentError");
    EXPECT_STREQ(e.what(), "Parameter roomName cannot be null");
    EXPECT_FALSE(e.stackTrace().isEmpty());
}

TEST(UncaughtErrors, ErrorThrownFromATimerReachesTheHandlerOnce) {
    Collector c;
    TestClock clock;
    TestClock::Scope scope(clock);
    Timer t(1000, true);
    t.onTimeout([] { throw Error("from timer", 7); });
    t.start();
    // The step runs far past the due time of 1000, and the single-shot timer still leaves one
    // entry: "timer" is the place, the rest describes the error.
    clock.advance(5000);
    EXPECT_EQ(c.seen, QStringList({"timer: Error #7: from timer"}));
}

TEST(UncaughtErrors, DeferredCallAndAnyThrownValueAreCaught) {
    Collector c;
    callLater(nullptr, [] { throw QString("a text"); });
    QCoreApplication::processEvents();
    // An int is neither an exception nor a text, so a fixed phrase stands in for its description.
    guarded("socket", [] { throw 42; });
    EXPECT_EQ(c.seen, QStringList({"deferred call: a text", "socket: (a value that is no error)"}));
}

TEST(UncaughtErrors, ErrorInsideAHandlerNeverEscapes) {
    uncaughtErrorEvents().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                           {&uncaughtErrorEvents(), "bad"},
                                           [](Event&) { throw std::runtime_error("handler failed"); });
    // Two errors occur here, the body's own and the one the listener throws while the first is
    // being reported. Neither may leave guarded().
    EXPECT_NO_THROW(guarded("test", [] { throw std::runtime_error("first"); }));
    uncaughtErrorEvents().removeListenersOf(&uncaughtErrorEvents());
}
