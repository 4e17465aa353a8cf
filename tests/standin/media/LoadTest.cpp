// 200 members in one room, spread over member threads, each sending chat lines, on loopback: every
// line reaches every member and every replica ends as the server's tables. The figures are printed
// for the record; speed is measured in bench/standin.
#include "standin/media/testing/LoadRun.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace standin::media::testing {
namespace {

TEST(MediaStandinLoad, TwoHundredMembersOnFourThreadsChatAndEveryReplicaEndsAsTheServersTables) {
    LoadRun::Options o;
    o.clients = 200;
    o.linesPerClient = 5;
    o.memberThreads = 4;
    o.limitMs = 80'000; // a Debug build needs most of it; an optimised one about 6 s
    const LoadRun::Result r = LoadRun::run(o);
    ASSERT_TRUE(r.completed) << r.failure.toStdString();
    EXPECT_EQ(r.memberThreads, 4);
    EXPECT_EQ(r.joined, 200);
    EXPECT_EQ(r.linesSent, 1000);
    EXPECT_EQ(r.deliveries, r.deliveriesExpected);
    EXPECT_EQ(r.serverLines, 1000);
    EXPECT_EQ(r.replicasDiffering, 0) << r.firstDifferences.join(QStringLiteral("\n")).toStdString();
    std::printf("load: %d members on %d threads joined in %.0f ms (each %.1f ms on average, %.1f at most); "
                "%lld lines, %lld deliveries; fan-out latency p50 %.1f ms, p99 %.1f ms, max %.1f ms; server "
                "CPU %.0f ms in %.0f ms of chat (%.0f%% of a core, %.1f us a delivery)\n",
                r.joined, r.memberThreads, r.joinAllMs, r.joinMsAverage, r.joinMsMax, (long long)r.linesSent,
                (long long)r.deliveries, r.latencyP50Ms, r.latencyP99Ms, r.latencyMaxMs, r.serverCpuMs,
                r.chatPhaseMs, 100 * r.serverCpuShare, r.serverCpuUsPerDelivery);
}

// The harness's wait ends at its limit when nothing happens, and at once when another thread
// changes the condition and posts a wake-up.
TEST(MediaStandinLoad, WaitEndsAtItsLimitOrWhenAnotherThreadWakesIt) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(processUntil([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 45); // a timer may fire a little early

    std::atomic<bool> done{false};
    QObject waiter;
    QThread* other = QThread::create([&] {
        QThread::msleep(20);
        done = true;
        QMetaObject::invokeMethod(
            &waiter, [] {}, Qt::QueuedConnection);
    });
    other->start();
    clock.restart();
    EXPECT_TRUE(processUntil([&] { return done.load(); }, 10'000));
    EXPECT_LT(clock.elapsed(), 5'000);
    other->wait();
    delete other;
}

} // namespace
} // namespace standin::media::testing
