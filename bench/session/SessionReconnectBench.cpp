// The time from a lost room connection to "Ready" with the key frame loaded again, through the
// session and its reconnect policy, for rooms of 10 and 5,000 members, beside the same room's first
// connect in the same run. Each iteration is a new room entry made the controller's way (settings,
// logger, session, Initialize, ConnectAnonymous, the policy at the first login); the first connect
// is timed to its key frame, then the server drops the member and the reconnect is timed from the
// client's "connectionClosed" to its next key frame. One iteration per repetition, so the
// aggregates (min, median) are over single room entries. Two waits: the policy's default random wait
// (100 to 999 ms), and none at all (what the reconnect itself costs).
#include "standin/media/testing/MediaStandin.h"
#include "standin/media/testing/RowMembers.h"

#include "platform/media/FakeCameraProvider.h"
#include "platform/store/StoreLocation.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/events/LoginEvent.h"
#include "services/Logger.h"
#include "services/ReconnectServices.h"
#include "services/Session.h"
#include "services/Settings.h"
#include "standin/media/TableSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

using standin::media::testing::MediaStandin;
using standin::media::testing::standinWithRowMembers;
namespace table = standin::media::table;

enum Phase { FirstConnect, Reconnect };
enum Wait { DefaultWait, NoWait };

// Runs the event loop until `done` holds, woken by the room API's state, member ID and key frame
// flag; false at the limit. A real event loop, not a polling wait: a poll's sleeps would be counted
// in every round trip between the client and the server in this process.
bool waitUntil(roomapi::HalvexAPI& api, const std::function<bool()>& done, int limitMs) {
    if (done())
        return true;
    QEventLoop loop;
    auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(api.Room(), &roomapi::RoomState::KeyFrameLoadedChanged, &loop, check);
    QObject::connect(&api, &roomapi::HalvexAPI::StateChanged, &loop, check);
    QObject::connect(&api, &roomapi::HalvexAPI::RoomMemberIDChanged, &loop, check);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

bool waitKeyFrame(roomapi::HalvexAPI& api, int limitMs) {
    return waitUntil(
        api, [&] { return api.State() == roomapi::HalvexAPI::READY && api.Room()->KeyFrameLoaded(); },
        limitMs);
}

void BM_SessionToKeyFrame(benchmark::State& state) {
    const int members = int(state.range(0));
    const auto phase = Phase(state.range(1));
    const auto wait = Wait(state.range(2));
    MediaStandin& standin = standinWithRowMembers(members);
    standin::media::Room* room = standin.room(QStringLiteral("lobby"));
    for (auto _ : state) {
        standin.dropAll();
        if (!standin::media::testing::waitFor([&] { return room->members().isEmpty(); }, 10'000)) {
            state.SkipWithError("the last member did not leave");
            return;
        }
        auto settings = std::make_shared<services::Settings>();
        settings->setLoggerGatewayUrl(QString());
        if (wait == NoWait) {
            settings->setMinReconnectWaitTime(0);
            settings->setMaxReconnectWaitTime(0);
        }
        services::Logger::Initialize(settings);
        services::Session session;
        session.set_Settings(settings);
        session.setMicrophoneSource([] { return nullptr; });
        session.Initialize();
        roomapi::HalvexAPI& api = *session.API();
        std::unique_ptr<services::ReconnectServices> policy;
        qint64 lostAt = 0;
        QElapsedTimer clock;
        api.addEventListener(roomapi::LoginEvent::LOGIN_SUCCESS, {&policy, "c"}, [&](platform::Event&) {
            if (!policy)
                policy = std::make_unique<services::ReconnectServices>(session);
        });
        api.addEventListener(roomapi::LoginEvent::CONNECTION_CLOSED, {&policy, "c"},
                             [&](platform::Event&) { lostAt = clock.nsecsElapsed(); });
        clock.start();
        api.setConnString(settings->FMSApplicationUrl());
        api.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Bench"), 1, session.SessionID());
        if (!waitKeyFrame(api, 60'000)) {
            state.SkipWithError("no key frame at the first connect");
            return;
        }
        const qint64 firstNs = clock.nsecsElapsed();
        if (phase == FirstConnect) {
            state.SetIterationTime(double(firstNs) / 1e9);
        } else {
            const int member = api.RoomMemberID();
            standin.dropMember(QStringLiteral("lobby"), member);
            const bool back =
                waitUntil(
                    api, [&] { return api.RoomMemberID() > 0 && api.RoomMemberID() != member; }, 60'000) &&
                waitKeyFrame(api, 60'000);
            if (!back || lostAt == 0) {
                state.SkipWithError("no key frame after the reconnect");
                return;
            }
            state.SetIterationTime(double(clock.nsecsElapsed() - lostAt) / 1e9);
        }
        if (api.Room()->RoomMemberList()->count() != members) {
            state.SkipWithError("not the whole room");
            return;
        }
        if (policy)
            policy->close();
        api.Disconnect();
        standin::media::testing::runFor(20);
    }
    state.counters["members"] = members;
}

void cases(benchmark::internal::Benchmark* b) {
    for (int members : {10, 5000})
        for (int wait : {NoWait, DefaultWait})
            for (int phase : {FirstConnect, Reconnect})
                b->Args({members, phase, wait});
}

BENCHMARK(BM_SessionToKeyFrame)
    ->Apply(cases)
    ->ArgNames({"members", "reconnect", "nowait"})
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BENCH_TRACE"))
        QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=false\nhalvex.*.info=false"));
    QTemporaryDir store;
    platform::setStoreLocation(store.path());
    platform::FakeCameraProvider cameras(2);
    platform::CameraProvider::setInstance(&cameras);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    standin::media::testing::releaseStandinWithRowMembers();
    platform::CameraProvider::setInstance(nullptr);
    platform::setStoreLocation(QString());
    return 0;
}
