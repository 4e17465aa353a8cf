/*
 * Checks timers driven by a hand-moved clock, one timer in real time, and calls put off to the
 * event loop. While a TestClock::Scope stands, time passes only inside advance(), and due
 * callbacks run before it returns. The deferred calls depend on processEvents() instead.
 */
#include "support/Wait.h"

#include "platform/core/Deferred.h"
#include "platform/core/TestClock.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

using namespace platform;

TEST(TestClock, FiresTimersInDueOrderWithoutSleeping) {
    TestClock clock;
    TestClock::Scope scope(clock);
    QStringList fired;
    Timer timeout(20'000, true), tick(1'000);
    timeout.onTimeout([&] { fired << QString("timeout@%1").arg(clock.elapsed()); });
    tick.onTimeout([&] { fired << QString("tick@%1").arg(clock.elapsed()); });
    timeout.start();
    tick.start();
    // Callbacks see the time they were due, not the end of the step: the ticks read 1000 and 2000
    // although the clock goes on to 2500.
    clock.advance(2'500);
    EXPECT_EQ(fired, QStringList({"tick@1000", "tick@2000"}));
    fired.clear();
    tick.stop();
    // 2500 + 17500 lands exactly on 20000, so a timer due at the very end of a step still fires.
    clock.advance(17'500);
    EXPECT_EQ(fired, QStringList({"timeout@20000"}));
    EXPECT_FALSE(timeout.isActive());
    EXPECT_EQ(clock.activeTimers(), 0);
}

TEST(TestClock, RestartPushesTheDueTime) {
    TestClock clock;
    TestClock::Scope scope(clock);
    int fired = 0;
    Timer t(100, true);
    t.onTimeout([&] { ++fired; });
    t.start();
    clock.advance(60);
    t.start(); // restarted: due 100 ms from now
    // The clock is now at 120, past the first due time of 100 but short of the new one, 60 + 100 =
    // 160.
    clock.advance(60);
    EXPECT_EQ(fired, 0);
    clock.advance(40);
    EXPECT_EQ(fired, 1);
}

TEST(TestClock, TimerDestroyedInItsOwnCallbackIsSafe) {
    TestClock clock;
    TestClock::Scope scope(clock);
    auto* t = new Timer(10, true);
    bool fired = false;
    t->onTimeout([&] {
        // Set before the delete, since the lambda and its captures may go with the timer.
        fired = true;
        delete t;
    });
    t->start();
    clock.advance(10);
    EXPECT_TRUE(fired);
    EXPECT_EQ(clock.activeTimers(), 0);
}

TEST(TestClock, SingleShotSkipsADestroyedContext) {
    TestClock clock;
    TestClock::Scope scope(clock);
    int fired = 0;
    auto* context = new QObject;
    Timer::singleShot(50, context, [&] { ++fired; });
    QObject alive;
    // The differing amounts tell who ran: 10 means only this one, 11 would mean both.
    Timer::singleShot(50, &alive, [&] { fired += 10; });
    delete context;
    clock.advance(50);
    EXPECT_EQ(fired, 10);
    QCoreApplication::processEvents(); // frees the one-shot timers
}

TEST(SystemClock, RealTimerFiresOnTheEventLoop) {
    Timer t(1, true);
    bool fired = false;
    t.onTimeout([&] { fired = true; });
    t.start();
    EXPECT_TRUE(testsupport::waitFor([&] { return fired; }, 5000));
}

TEST(Deferred, CallLaterRunsOnceOnTheLoopAndDeferredCallCoalesces) {
    int later = 0, coalesced = 0;
    callLater(nullptr, [&] { ++later; });
    DeferredCall call([&] { ++coalesced; });
    call.schedule();
    // Two requests before the loop turns lead to one run.
    call.schedule();
    EXPECT_EQ(later, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(coalesced, 1);
    call.schedule();
    call.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(coalesced, 1);
}
