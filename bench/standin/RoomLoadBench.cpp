// One room, N members joining and each sending five chat lines a second apart, on loopback; the
// server on a thread of its own. Reported: join time, the chat lines' fan-out latency (from the
// sender's call to each member's receipt) and the server's CPU time during the chat.
#include "standin/media/testing/LoadRun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

using standin::media::testing::LoadRun;

void BM_RoomJoinAndChat(benchmark::State& state) {
    for (auto _ : state) {
        LoadRun::Options o;
        o.clients = int(state.range(0));
        o.linesPerClient = 5;
        o.limitMs = 240'000;
        const LoadRun::Result r = LoadRun::run(o);
        if (!r.completed || r.replicasDiffering != 0) {
            state.SkipWithError(r.completed ? "replicas differ" : qPrintable(r.failure));
            return;
        }
        state.SetIterationTime((r.joinAllMs + r.chatPhaseMs) / 1000.0);
        state.counters["join_all_ms"] = r.joinAllMs;
        state.counters["join_avg_ms"] = r.joinMsAverage;
        state.counters["fanout_p50_ms"] = r.latencyP50Ms;
        state.counters["fanout_p99_ms"] = r.latencyP99Ms;
        state.counters["deliveries"] = double(r.deliveries);
        state.counters["server_cpu_ms"] = r.serverCpuMs;
        state.counters["server_cpu_pct"] = 100 * r.serverCpuShare;
    }
}

BENCHMARK(BM_RoomJoinAndChat)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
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
