// One room, N members joining and each sending five chat lines a second apart, on loopback. The
// stand-in server runs on one thread of its own; the members are spread over T threads, each with
// its own event loop (the connections and replicas of its members live there); the main thread
// only starts the phases and waits, without sleeping. Reported: join time, the chat lines' fan-out
// latency (from the sender's call to each member's receipt), the server thread's CPU during the
// chat (share of a core, and per delivered line) and the busiest member thread's share, which
// says whether the figure is the server's (its thread near a full core) or the members'. Paired in
// the same run: the same lines at the same pace relayed as plain 200-byte frames over loopback TCP
// by the server's thread to the same member threads (no protocol, no room), its latency and CPU
// per delivery, and the ratios of the room's figures to them.
#include "standin/media/testing/LoadRun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using standin::media::testing::LoadRun;

void BM_RoomJoinAndChat(benchmark::State& state) {
    for (auto _ : state) {
        LoadRun::Options o;
        o.clients = int(state.range(0));
        o.memberThreads = int(state.range(1));
        o.linesPerClient = 5;
        o.limitMs = 240'000;
        o.bareBaseline = true;
        const LoadRun::Result r = LoadRun::run(o);
        if (!r.completed || r.replicasDiffering != 0) {
            state.SkipWithError(r.completed ? "replicas differ" : qPrintable(r.failure));
            return;
        }
        state.SetIterationTime((r.joinAllMs + r.chatPhaseMs) / 1000.0);
        state.SetLabel(
            QStringLiteral("server: 1 thread; members: %1 threads").arg(r.memberThreads).toStdString());
        state.counters["join_all_ms"] = r.joinAllMs;
        state.counters["join_avg_ms"] = r.joinMsAverage;
        state.counters["fanout_p50_ms"] = r.latencyP50Ms;
        state.counters["fanout_p99_ms"] = r.latencyP99Ms;
        state.counters["deliveries"] = double(r.deliveries);
        state.counters["server_cpu_ms"] = r.serverCpuMs;
        state.counters["server_cpu_pct"] = 100 * r.serverCpuShare;
        state.counters["server_us_per_delivery"] = r.serverCpuUsPerDelivery;
        state.counters["server_us_per_line"] = r.linesSent ? r.serverCpuMs * 1000 / double(r.linesSent) : 0;
        state.counters["busiest_member_thread_pct"] = 100 * r.memberThreadCpuShare;
        state.counters["bare_p50_ms"] = r.bare.latencyP50Ms;
        state.counters["bare_p99_ms"] = r.bare.latencyP99Ms;
        state.counters["bare_server_us_per_delivery"] = r.bare.serverCpuUsPerDelivery;
        state.counters["p99_to_bare"] = r.bare.latencyP99Ms > 0 ? r.latencyP99Ms / r.bare.latencyP99Ms : 0;
        state.counters["server_cpu_to_bare"] =
            r.bare.serverCpuUsPerDelivery > 0 ? r.serverCpuUsPerDelivery / r.bare.serverCpuUsPerDelivery : 0;
    }
}

BENCHMARK(BM_RoomJoinAndChat)
    ->Args({50, 4})
    ->Args({200, 4})
    ->Args({500, 4})
    ->Args({500, 8})
    ->ArgNames({"members", "member_threads"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
