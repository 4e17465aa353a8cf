// The time from ConnectAnonymous to KeyFrameLoaded against the stand-in on loopback, for rooms of
// 10, 1,000 and 5,000 members: over RTMP, over RTMPT given directly, and over RTMPT after the RTMP
// port turned out closed (the app's fall-back, with its 10 ms wait). Each iteration is a fresh room
// API that joins, is timed to its key frame, then disconnects.
#include "standin/media/testing/MediaStandin.h"
#include "standin/media/testing/RowMembers.h"

#include "roomapi/api/HalvexAPI.h"
#include "standin/media/TableSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using standin::media::testing::MediaStandin;
using standin::media::testing::standinWithRowMembers;
namespace table = standin::media::table;

enum Transport { Rtmp, Rtmpt, RtmptFallback };

// The stand-in of the room size being measured (one at a time: each points the media host's
// address at itself), its room filled with members that are rows only (no connections); dropped
// before the application object goes.
// Runs the event loop until `done` holds, woken by `signal`; false at the limit.
template <class Sender, class Signal>
bool waitSignal(Sender* sender, Signal signal, const std::function<bool()>& done, int limitMs) {
    if (done())
        return true;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void BM_ConnectToKeyFrame(benchmark::State& state) {
    const int members = int(state.range(0));
    const auto transport = Transport(state.range(1));
    MediaStandin& standin = standinWithRowMembers(members);
    standin.blockRtmp(transport == RtmptFallback);
    const QString address = transport == Rtmpt ? MediaStandin::rtmptRoomAppUrl() : MediaStandin::roomAppUrl();
    standin::media::Room* room = standin.room(QStringLiteral("lobby"));
    qint64 rows = 0;
    for (auto _ : state) {
        // The last member must have left. A client closing an RTMPT tunnel is not seen by the
        // server until the tunnel's idle time-out, so the server ends what is left itself.
        standin.dropAll();
        if (!standin::media::testing::waitFor([&] { return room->members().isEmpty(); }, 10'000)) {
            state.SkipWithError("the last member did not leave");
            return;
        }
        roomapi::HalvexAPI api;
        api.setConnString(address);
        QElapsedTimer timer;
        timer.start();
        api.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Bench"));
        const bool loaded = waitSignal(
            api.Room(), &roomapi::RoomState::KeyFrameLoadedChanged,
            [&] { return api.Room()->KeyFrameLoaded(); }, 60'000);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        const bool rtmpt = api.NetConn() && api.NetConn()->transportKind() == QLatin1String("rtmpt");
        const char* error = !loaded                                            ? "no key frame"
                            : api.Room()->RoomMemberList()->count() != members ? "not the whole room"
                            : (transport != Rtmp) != rtmpt ? "not over the transport asked for"
                            : (transport == RtmptFallback) != api.ConnectedWithRTMPT() ? "no fall-back"
                                                                                       : nullptr;
        if (error) {
            state.SkipWithError(QStringLiteral("%1 (%2 members, the server has %3 rows)")
                                    .arg(QLatin1String(error))
                                    .arg(api.Room()->RoomMemberList()->count())
                                    .arg(room->tables().rows(table::RoomMember).size())
                                    .toStdString()
                                    .c_str());
            api.Disconnect();
            return;
        }
        rows = 0;
        for (const QString& name : roomapi::RoomState::TopDownTableList())
            rows += api.Room()->GetCollection(name)->count();
        api.Disconnect();
        waitSignal(
            &api, &roomapi::HalvexAPI::ConnectedChanged, [&] { return !api.Connected(); }, 5000);
        // Let the server see the member leave before the next one joins.
        standin::media::testing::runFor(20);
    }
    state.counters["rows"] = double(rows);
    state.counters["members"] = members;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int members : {10, 1000, 5000})
        for (int transport : {Rtmp, Rtmpt, RtmptFallback})
            b->Args({members, transport});
}

BENCHMARK(BM_ConnectToKeyFrame)
    ->Apply(sizes)
    ->ArgNames({"members", "transport"})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The room API's and the server's traces would drown the figures.
    if (qEnvironmentVariableIsEmpty("BENCH_TRACE"))
        QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=false\nhalvex.*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    standin::media::testing::releaseStandinWithRowMembers();
    return 0;
}
