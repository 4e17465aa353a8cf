/*
 * Runs waitFor and runFor against real timers and a real thread and checks both sides of the
 * bounds. Where the condition comes true later, a 60 s deadline is paired with a 30 s limit on the
 * elapsed time, so a wait that ends only at its deadline fails while a slow machine still passes.
 */
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using testsupport::runFor;
using testsupport::waitFor;

TEST(Wait, ReturnsAsSoonAsTheConditionHolds) {
    int calls = 0;
    EXPECT_TRUE(waitFor([&] { return ++calls > 0; }, 1000));
    // The condition is looked at before any event is processed and not again once it has held,
    // hence exactly one call.
    EXPECT_EQ(calls, 1);

    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(waitFor([&] { return fired; }, 60000));
    EXPECT_LT(t.elapsed(), 30000); // well before the deadline
}

TEST(Wait, GivesUpAtTheDeadline) {
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(waitFor([] { return false; }, 50));
    EXPECT_GE(t.elapsed(), 50);
}

// A worker's result that no event announces is still seen, without waiting for the deadline.
TEST(Wait, SeesStateThatAnotherThreadSets) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        QThread::msleep(20);
        done = true;
    });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(waitFor([&] { return done.load(); }, 60000));
    EXPECT_LT(t.elapsed(), 30000);
    worker.join();
}

TEST(Wait, RunsTheEventLoopForAFixedTimeAndDeletesWhatWasLetGo) {
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    auto* doomed = new QObject;
    bool destroyed = false;
    QObject::connect(doomed, &QObject::destroyed, [&] { destroyed = true; });
    doomed->deleteLater();
    QElapsedTimer t;
    t.start();
    runFor(40);
    EXPECT_GE(t.elapsed(), 40);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(destroyed);
}
