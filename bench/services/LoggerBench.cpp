/*
 * Measures what error logging costs: the throughput of the logger's queue to a local gateway
 * beside bare remoting calls, the overhead of ErrorServices::guard on a trivial call, and memory
 * use while the gateway is unreachable. The logger is shared static state, so the runs that use it
 * reset it before Initialize and again at their end. The two throughput runs pump events on this
 * thread through spin until the expected count is reached.
 */
#include "platform/core/Error.h"
#include "platform/remoting/RemotingConnection.h"
#include "services/ErrorServices.h"
#include "services/Logger.h"
#include "services/Settings.h"
#include "standin/gateways/GatewayServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <benchmark/benchmark.h>

using services::ErrorServices;
using services::Logger;

namespace {

bool spin(const std::function<bool()>& done, int ms = 30'000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Resident memory of this process in kB (Linux).
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   5120 kB" loses its six-character tag, is trimmed to "5120 kB"
        // and gives 5120; without such a line the result is -1.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Records per iteration in both throughput runs, so that their items per second can be compared.
constexpr int kBatch = 200;

// Records per second through the general-error queue: one call in flight, each sent after the
// previous answer.
void BM_LoggerQueueToGateway(benchmark::State& state) {
    standin::gateways::GatewayServices gateways;
    gateways.listen();
    auto settings = std::make_shared<services::Settings>();
    settings->setLoggerGatewayUrl(gateways.gatewayUrl().toString());
    Logger::resetForTests();
    Logger::Initialize(settings);
    for (auto _ : state) {
        // The wait below tests for exactly kBatch records, so those of the previous iteration must
        // go first.
        gateways.clearRecords();
        for (int i = 0; i < kBatch; ++i)
            Logger::LogGeneralError(QStringLiteral("record %1").arg(i));
        // The wait ends when the gateway has the last record, not when its answer is back at the
        // client.
        if (!spin([&] { return gateways.logRecords().size() == kBatch; })) {
            state.SkipWithError("the gateway did not receive every record");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    Logger::resetForTests();
}
BENCHMARK(BM_LoggerQueueToGateway)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same calls one after another on a bare remoting connection.
void BM_RawRemotingCallsToGateway(benchmark::State& state) {
    standin::gateways::GatewayServices gateways;
    gateways.listen();
    platform::remoting::RemotingConnection connection;
    connection.connect(gateways.gatewayUrl());
    for (auto _ : state) {
        int answered = 0;
        // A std::function rather than auto, as the lambda has to call itself through done. Each
        // answer raises answered and sends the next record: the first answer sends "record 1", and
        // the 200th finds the batch complete and stops.
        std::function<void()> next = [&] {
            if (answered == kBatch)
                return;
            auto done = [&](auto&&...) {
                ++answered;
                next();
            };
            connection.call(QStringLiteral("LoggerService.LogGeneralError"), {done, done},
                            QStringLiteral("record %1").arg(answered));
        };
        next();
        if (!spin([&] { return answered == kBatch; })) {
            state.SkipWithError("no answers");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RawRemotingCallsToGateway)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both guard runs call this, so the difference between their times is the guard's cost;
// DoNotOptimize keeps the addition from being folded away.
int bareWork(int x) {
    benchmark::DoNotOptimize(x);
    return x + 1;
}

void BM_CallWithoutGuard(benchmark::State& state) {
    int x = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(x = bareWork(x));
}
BENCHMARK(BM_CallWithoutGuard);

void BM_CallUnderGuard(benchmark::State& state) {
    int x = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(x = ErrorServices::guard([&] { return bareWork(x); }));
}
BENCHMARK(BM_CallUnderGuard);

// With the gateway down, errors keep coming: the queues stay at their bound, so memory stays flat.
void BM_ErrorsWithGatewayDown(benchmark::State& state) {
    // Binding and then closing a listener yields a port that was free a moment ago, so connections
    // to it should be refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    auto settings = std::make_shared<services::Settings>();
    settings->setLoggerGatewayUrl(QStringLiteral("http://127.0.0.1:%1/Gateway.aspx").arg(port));
    Logger::resetForTests();
    ErrorServices::resetForTests();
    Logger::Initialize(settings);
    const auto logErrors = [](int n) {
        for (int i = 0; i < n; ++i) {
            try {
                ErrorServices::guard([i] { throw platform::Error(QStringLiteral("failure %1").arg(i)); });
            } catch (const platform::Error&) {
            }
        }
    };
    long before = 0, after10k = 0, after100k = 0;
    for (auto _ : state) {
        before = residentKb();
        logErrors(10'000);
        QCoreApplication::processEvents();
        after10k = residentKb();
        // Brings the total to 100,000; with bounded queues the next reading should stay near the
        // one after 10,000.
        logErrors(90'000);
        QCoreApplication::processEvents();
        after100k = residentKb();
    }
    state.counters["rss_start_kB"] = double(before);
    state.counters["rss_after_10k_kB"] = double(after10k);
    state.counters["rss_after_100k_kB"] = double(after100k);
    state.counters["queued"] = double(Logger::queued(Logger::Queue::Errors));
    state.counters["dropped"] = double(Logger::dropped(Logger::Queue::Errors));
    Logger::resetForTests();
    ErrorServices::resetForTests();
}
// One iteration only: a second would start with the queues already filled, so its first reading
// would be no baseline.
BENCHMARK(BM_ErrorsWithGatewayDown)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
