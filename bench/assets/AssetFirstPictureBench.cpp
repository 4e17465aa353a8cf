// From the asset row to the first decoded picture of a video asset, through the stand-in on
// loopback: the row reaches a member's room, its window measures the bandwidth, connects to the
// video-assets application, plays the file and decodes it. Paired in the same run with the ffmpeg
// tool connecting to the same application and decoding the first picture of the same file (its
// start-up included); reported as ours_ms, ffmpeg_ms (medians) and their ratio.
#include "standin/media/Room.h"
#include "standin/media/RoomTables.h"
#include "standin/media/testing/AssetRows.h"
#include "standin/media/testing/MediaStandin.h"

#include "roomapi/api/HalvexAPI.h"
#include "services/Settings.h"
#include "support/Stats.h"
#include "ui/assets/AssetPopupBase.h"
#include "ui/assets/AssetsController.h"
#include "ui/room/ComponentSizingUtils.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using benchsupport::median;
using standin::media::testing::MediaStandin;
using standin::media::testing::runTool;
using standin::media::testing::waitFor;

void BM_AssetRowToFirstPicture(benchmark::State& state) {
    MediaStandin standin{MediaStandin::Options{.assets = true}};
    if (!standin.assetsReady()) {
        state.SkipWithError("no asset clip (ffmpeg missing)");
        return;
    }
    ui::room::ComponentSizingUtils::setApplicationSizeProvider([] { return QSize(1280, 800); });
    standin.server().script().bandwidthKbps = [] { return std::optional<int>(2000); }; // the 1440K file
    services::Settings settings;
    settings.setVideoAssetsUrl(MediaStandin::assetsUrl());
    roomapi::HalvexAPI api;
    api.setConnString(MediaStandin::roomAppUrl());
    api.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"), 1, QStringLiteral("SID-1"));
    if (!waitFor([&] { return api.State() == roomapi::HalvexAPI::READY && api.Room()->KeyFrameLoaded(); })) {
        state.SkipWithError("no room");
        return;
    }
    ui::assets::AssetsController controller;
    controller.follow(ui::assets::makeRoomEnvironment([&] { return &api; }, [&] { return &settings; }));
    auto& lobby = *standin.room(QStringLiteral("lobby"));
    const QString ffmpegUrl = QStringLiteral("rtmp://127.0.0.1:%1").arg(standin.port());

    std::vector<double> ours, ffmpeg;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const int id = standin::media::testing::showAsset(lobby, "Clip", "Video", "testclip_");
        if (!waitFor([&] { return controller.window(id) && !controller.window(id)->loading(); }, 10'000)) {
            state.SkipWithError("no picture");
            return;
        }
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        lobby.tables().remove(standin::media::table::Asset, id);
        lobby.flush();
        waitFor([&] { return controller.window(id) == nullptr; });

        t.restart();
        const auto run = runTool(QStringLiteral("ffmpeg"),
                                 {"-v", "error", "-rtmp_app", "assets/pellham", "-rtmp_playpath",
                                  "testclip_1440K", "-i", ffmpegUrl, "-frames:v", "1", "-f", "null", "-"});
        if (run.exitCode != 0) {
            state.SkipWithError(("ffmpeg failed: " + run.output).toStdString().c_str());
            return;
        }
        ffmpeg.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["ours_ms"] = median(ours);
    state.counters["ffmpeg_ms"] = median(ffmpeg);
    state.counters["ratio"] = median(ffmpeg) > 0 ? median(ours) / median(ffmpeg) : 0;
    ui::room::ComponentSizingUtils::setApplicationSizeProvider({});
}

BENCHMARK(BM_AssetRowToFirstPicture)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BENCH_TRACE"))
        QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=false\nhalvex.*.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
