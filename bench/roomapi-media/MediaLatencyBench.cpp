// Publish to decoded frame through the stand-in on loopback: Ann's synthetic camera (its pictures
// carry their capture time) goes out through her publishing service, the stand-in relays it, and
// Bob's played queue stream decodes it. Each decoded picture's latency is the wall clock at
// decoding less the time read back from the picture. Reported per capture mode: p50, p99 and max in
// ms, and how many pictures were read, with and without the player's jitter buffer.
#include "standin/media/testing/MediaStandin.h"

#include "platform/core/Clock.h"
#include "platform/media/FrameStamp.h"
#include "platform/media/MediaDevices.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using standin::media::testing::MediaStandin;
using standin::media::testing::waitFor;

std::unique_ptr<roomapi::HalvexAPI> member(const QString& name, platform::media::MediaDevices& devices) {
    auto api = std::make_unique<roomapi::HalvexAPI>();
    api->setConnString(MediaStandin::roomAppUrl());
    api->PublishingSvcs()->setMic(devices.defaultMicrophone());
    api->PublishingSvcs()->setCam(devices.defaultCamera());
    api->ConnectAnonymous(QStringLiteral("lobby"), name, 1, QStringLiteral("SID-") + name);
    return api;
}

roomapi::QueueNetStream* played(roomapi::HalvexAPI& api) {
    auto* queue = api.Room()->DefaultSpeakersQueue();
    return queue ? qobject_cast<roomapi::QueueNetStream*>(queue->PlayStream()) : nullptr;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

void BM_PublishToDecodedFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1)), bufferMs = int(state.range(2));
    std::vector<double> latencies;
    for (auto _ : state) {
        MediaStandin standin;
        platform::media::MediaDevices devices(platform::media::MediaDevices::Source::SyntheticOnly);
        devices.defaultCamera()->setMode(width, height, 15);
        auto ann = member(QStringLiteral("Ann"), devices);
        auto bob = member(QStringLiteral("Bob"), devices);
        if (!waitFor([&] { return played(*ann) && played(*bob); }, 10'000)) {
            state.SkipWithError("no played streams");
            return;
        }
        roomapi::QueueNetStream* stream = played(*bob);
        stream->player()->setBufferTime(bufferMs);
        QObject::connect(stream->player(), &platform::media::MediaPlayer::frameDecoded, stream,
                         [&](const QVideoFrame& frame, quint32) {
                             const qint64 now = platform::Clock::instance().now();
                             if (const auto stamp = platform::media::FrameStamp::read(frame))
                                 latencies.push_back(double(now - *stamp));
                         });
        ann->OutAPI()->EnterSpeakersQueue(ann->RoomMemberID(), ann->Room()->DefaultSpeakersQueue()->ID());
        // About 10 s of pictures at 15 frames a second.
        waitFor([&] { return latencies.size() >= 150; }, 20'000);
    }
    if (latencies.empty()) {
        state.SkipWithError("no picture could be read");
        return;
    }
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    state.counters["frames"] = double(latencies.size());
}

// Width, height, the player's jitter buffer in ms (0, and the player's default).
BENCHMARK(BM_PublishToDecodedFrame)
    ->ArgNames({"w", "h", "buffer"})
    ->Args({320, 240, 0})
    ->Args({320, 240, platform::media::MediaPlayer::kDefaultBufferTime})
    ->Args({640, 480, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BENCH_TRACE"))
        QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=false\nhalvex.*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
