// The real room screen (the app's controller, shell and QML; LargeRoomView in a 1024 x 768 desktop
// window, entered by a room link) against the stand-in's web services and media server, which run
// on a thread of their own: their CPU is read from that thread's clock and left out of the app's.
// Run it under xvfb-run for a real GL window (the video needs one). Three figures, each paired with
// its baseline in the same run:
//  - BM_LargeRoomFirstFrame: a room of 5,000 members holding 10,000 chat lines, from the
//    controller's connect (its session made) to the first frame the window swaps with all 10,000
//    lines in the chat view and the 5,000 members in the room database (the tablet room has no
//    member list on screen), against two baselines in each iteration: applying the same key frame
//    to a bare room database (no services, no views; the records decoded beforehand from the
//    same bytes and read the app's way), and a room client with no screens joining the same room
//    on the same server (connect, receive, decode and apply, as the app does them).
//  - BM_StageVideoCpu: the speaker's 640 x 480, 30 fps Sorenson Spark stream with its Nellymoser
//    tone (a file the stand-in's simulated speaker loops, made once with the ffmpeg tool) shown on
//    the stage: CPU of the app process over 10 s against a bare room API member playing the same
//    stream with the same player and decoder and no view, sides taking turns in each iteration.
//  - BM_IdleRoom: a room with nobody speaking, left alone for 30 s: the app's wake-ups against a
//    bare Qt Quick window left alone as long.
#include "RoomAppHarness.h"
#include "support/BenchRoom.h"

#include "app/MainController.h"
#include "platform/media/MediaPlayer.h"
#include "platform/rtmp/AddressResolver.h"
#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/server/Server.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/api/QueueNetStream.h"
#include "roomapi/datamodel/Entities.h"
#include "roomapi/datamodel/PlayedStream.h"
#include "services/ISession.h"
#include "standin/media/MediaFiles.h"
#include "standin/media/Room.h"
#include "standin/media/SimulatedMember.h"
#include "standin/media/TableSchema.h"
#include "standin/media/testing/MediaStandin.h"
#include "standin/media/testing/RowMembers.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QVideoSink>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace roombench;
using app::MainController;
using platform::amf::Value;
namespace table = standin::media::table;

constexpr int kMembers = 5000;
constexpr int kChatLines = 10000;
const QString kBigRoom = QStringLiteral("bigroom");
const QString kStageRoom = QStringLiteral("stage");
const QString kQuietRoom = QStringLiteral("quiet");

std::unique_ptr<Peer> g_peer;

// ---- what the app's thread delivers while counting (the idle figure)

struct EventCount {
    bool on = false;
    QHash<QString, int> byKind;
    int timers = 0;
    int passes = 0;              // returns of the app thread's event dispatcher from waiting
    QObject* deadline = nullptr; // the measuring window's own timer, not counted
    void reset() {
        byKind.clear();
        timers = passes = 0;
    }
};
EventCount g_count;

QString kindOf(QObject* receiver, QEvent* e) {
    static const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const char* type = types.valueToKey(e->type());
    QString what = type ? QString::fromLatin1(type) : QString::number(int(e->type()));
    QString who = QString::fromLatin1(receiver->metaObject()->className());
    if (auto* timer = qobject_cast<QTimer*>(receiver))
        who += QStringLiteral(" %1 ms%2").arg(timer->interval()).arg(timer->isSingleShot() ? " once" : "");
    if (!receiver->objectName().isEmpty())
        who += QStringLiteral(" \"%1\"").arg(receiver->objectName());
    return what + QStringLiteral(" -> ") + who;
}

class CountingApp : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        if (g_count.on && QThread::currentThread() == thread() && receiver != g_count.deadline) {
            ++g_count.byKind[kindOf(receiver, e)];
            if (e->type() == QEvent::Timer)
                ++g_count.timers;
        }
        return QGuiApplication::notify(receiver, e);
    }
};

void runFor(int ms) {
    processUntil([] { return false; }, ms);
}

// Waits (on the app's thread) until `cond`, asked on the peer's thread, holds.
bool waitPeer(const std::function<bool()>& cond, int limitMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < limitMs) {
        bool ok = false;
        g_peer->run([&] { ok = cond(); });
        if (ok)
            return true;
        runFor(50);
    }
    return false;
}

// Waits until only `staying` connected members are left in the room (row-only members do not count).
bool roomLeft(const QString& name, int staying = 0) {
    return waitPeer(
        [&] {
            standin::media::Room* room = g_peer->media().room(name);
            return room && room->members().size() == staying;
        },
        15'000);
}

roomapi::HalvexAPI* appApi() {
    services::ISession* session = MainController::instance().session();
    return session ? session->API() : nullptr;
}

platform::media::MediaPlayer* playerOf(roomapi::HalvexAPI* api) {
    roomapi::SpeakersQueue* queue = api && api->Room() ? api->Room()->DefaultSpeakersQueue() : nullptr;
    auto* stream = queue ? qobject_cast<roomapi::QueueNetStream*>(queue->PlayStream()) : nullptr;
    return stream ? stream->player() : nullptr;
}

// ---- 1. the large room's first frame

struct BigRoom {
    QList<Value> keyFrame;           // as the stand-in sends it to its last member
    platform::rtmp::Message encoded; // the key frame's call as it goes on the wire
    int lastMember = 0;
};

// Fills the big room once: 5,000 participants (rows only) and 10,000 chat lines in its channel.
const BigRoom& bigRoom() {
    static const BigRoom made = [] {
        BigRoom r;
        g_peer->run([&] {
            standin::media::Room* room = g_peer->media().room(kBigRoom);
            r.lastMember = standin::media::testing::addRowMembers(*room, kMembers);
            auto& tables = room->tables();
            QList<int> members;
            for (const auto& [id, row] : tables.rows(table::RoomMember))
                members.append(id);
            const int channel = tables.rows(table::ChatChannel).begin()->first;
            for (int i = 0; i < kChatLines; ++i) {
                const int member = members[i % members.size()];
                tables.add(
                    table::TextMessage,
                    {{"Name", QStringLiteral("Member %1").arg(i % members.size() + 1)},
                     {"Time", Value::date(1.7e12 + i * 1000.0)},
                     {"Message", QStringLiteral("line %1: the room talks about <things> & more").arg(i + 1)},
                     {"ChatChannelID", channel},
                     {"RoomMemberID", member}});
            }
            tables.takeChanges();
            r.keyFrame = room->keyFrameFor(r.lastMember);
            r.encoded = platform::rtmp::encodeCommand(
                platform::rtmp::Command{
                    QStringLiteral("UpdateEventBulk"), 0, Value::null(), {Value::array(r.keyFrame)}},
                platform::rtmp::ObjectEncoding::Amf3);
        });
        return r;
    }();
    return made;
}

// The big room's key frame encoded once, beforehand, as the room application sends it to the
// joining member (the last of the 5,000), and a server on the peer's thread that greets every
// connection as the room application does (WhoAmI, TimeStamp, the key frame) with those bytes,
// answers every call with null and lets go of a member that asks to be ejected. With it the
// server's encoding is out of the figure.
class PreparedRoomServer : public platform::rtmp::Application {
public:
    explicit PreparedRoomServer(const BigRoom& room) : m_memberId(room.lastMember), m_bulk(room.encoded) {
        m_server.setApplication(this);
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.port(); }
    int connected() const { return m_connected; }

    void onConnected(platform::rtmp::ServerClient& c) override {
        ++m_connected;
        c.call(QStringLiteral("WhoAmI"), std::nullopt, {m_memberId});
        c.call(QStringLiteral("TimeStamp"), std::nullopt,
               {double(QDateTime::currentMSecsSinceEpoch()) / 1000});
        c.deliver(m_bulk, false);
    }
    void onDisconnect(platform::rtmp::ServerClient&) override { --m_connected; }
    platform::rtmp::CallResult onCall(platform::rtmp::ServerClient& c, const QString& name,
                                      const QList<Value>&) override {
        if (name == QLatin1String("EjectRoomMember"))
            QMetaObject::invokeMethod(
                &c,
                [client = QPointer(&c)] {
                    if (client)
                        client->disconnect();
                },
                Qt::QueuedConnection);
        return platform::rtmp::CallResult::result();
    }

private:
    int m_memberId;
    platform::rtmp::Message m_bulk;
    platform::rtmp::Server m_server;
    int m_connected = 0;
};
std::unique_ptr<PreparedRoomServer> g_prepared;

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

void BM_LargeRoomFirstFrame(benchmark::State& state) {
    const BigRoom& room = bigRoom();
    // Arg 1: the app's media host leads to the server with the key frame encoded beforehand.
    const bool prepared = state.range(0) == 1;
    std::unique_ptr<platform::rtmp::AddressResolver::Scope> toPrepared;
    if (prepared) {
        if (!g_prepared)
            g_peer->run([&] { g_prepared = std::make_unique<PreparedRoomServer>(room); });
        const QUrl media(standin::media::testing::MediaStandin::mediaHost());
        const quint16 port = g_prepared->port();
        toPrepared = std::make_unique<platform::rtmp::AddressResolver::Scope>(nullptr);
        auto* scope = toPrepared.get();
        platform::rtmp::AddressResolver::set([=](const QString& host, quint16 p) {
            if (host == media.host() && p == quint16(media.port()))
                return platform::rtmp::AddressResolver::Endpoint{QStringLiteral("127.0.0.1"), port};
            return scope->previous(host, p);
        });
    }
    const auto left = [&] {
        if (prepared)
            return waitPeer([] { return g_prepared->connected() == 0; }, 15'000);
        return roomLeft(kBigRoom);
    };
    std::vector<double> bare, headless, fromConnect, fromLink, ratios, headlessRatios, serverCpu, toWhoAmI,
        toLoaded, toFrameStart;
    for (auto _ : state) {
        // The second baseline: a room client with no screens, joining the same room on the same
        // server, from its connect to the key frame applied (receiving, decoding and applying it).
        {
            roomapi::HalvexAPI api;
            api.setConnString(standin::media::testing::MediaStandin::roomAppUrl());
            QElapsedTimer t;
            t.start();
            api.ConnectAnonymous(kBigRoom, QStringLiteral("Headless"));
            const bool loaded = processUntil(
                [&] {
                    return api.Room()->KeyFrameLoaded() && api.Room()->RoomMemberList()->count() >= kMembers;
                },
                30'000);
            headless.push_back(ms(t.nsecsElapsed()));
            api.Disconnect();
            processUntil([&] { return !api.Connected(); }, 5000);
            if (!loaded) {
                state.SkipWithError("the room client without screens got no key frame");
                return;
            }
        }
        benchsupport::flushDeletes();
        if (!left()) {
            state.SkipWithError("the room client without screens did not leave the room");
            return;
        }

        // The first baseline: the same records, decoded from the same bytes as the app decodes them (not
        // timed), applied the app's way to a bare room database.
        {
            const QList<Value> records = platform::rtmp::decodeCommand(room.encoded).args.value(0).elements();
            benchsupport::BenchOwner owner(room.lastMember);
            roomapi::RoomState db(&owner);
            QElapsedTimer t;
            t.start();
            benchsupport::applyBulk(db, records);
            db.setKeyFrameLoaded(true);
            bare.push_back(ms(t.nsecsElapsed()));
        }
        benchsupport::flushDeletes();

        // The app, started on the site list and shown; then the room's link comes, as from a
        // second start of the app.
        QElapsedTimer t;
        std::atomic<qint64> shownNs{-1};
        std::atomic<bool> armed{false};
        qint64 connectNs = -1, frameStartNs = -1;
        QObject watch;
        {
            RoomApp app(QString(), [&] {
                QObject::connect(&MainController::instance(), &MainController::sessionChanged, &watch, [&] {
                    if (connectNs < 0 && MainController::instance().session())
                        connectNs = t.nsecsElapsed();
                });
            });
            if (!app.loaded() || !processUntil(
                                     [&] {
                                         QQuickItem* top = app.top();
                                         return top && top->objectName() == QLatin1String("sitesView") &&
                                                top->isEnabled();
                                     },
                                     20'000)) {
                state.SkipWithError("the app's site list did not show");
                return;
            }
            runFor(500); // its first frames drawn
            const qint64 peerCpu0 = g_peer->cpuNs();
            t.start();
            app.enter(kBigRoom);
            QPointer<QQuickItem> chat;
            const auto ready = [&] {
                if (!chat)
                    chat = app.find(QStringLiteral("chatOutput"));
                if (!chat || chat->property("count").toInt() < kChatLines)
                    return false;
                roomapi::HalvexAPI* api = appApi();
                return api && api->Room()->RoomMemberList()->count() >= kMembers;
            };
            // A frame counts once the data was there when the frame began (its sync).
            QObject::connect(
                app.window(), &QQuickWindow::afterAnimating, &watch,
                [&] {
                    if (!armed && ready()) {
                        armed = true;
                        frameStartNs = t.nsecsElapsed();
                    }
                },
                Qt::DirectConnection);
            QObject::connect(
                app.window(), &QQuickWindow::frameSwapped, &watch,
                [&] {
                    if (armed && shownNs < 0) {
                        shownNs = t.nsecsElapsed();
                        wakeMainThread();
                    }
                },
                Qt::DirectConnection);
            // Steps on the way, seen after every event: the server's WhoAmI, the key frame applied.
            qint64 whoAmINs = -1, loadedNs = -1;
            const bool shown = processUntil(
                [&] {
                    if (loadedNs < 0)
                        if (roomapi::HalvexAPI* api = appApi()) {
                            if (whoAmINs < 0 && api->RoomMemberID() > 0)
                                whoAmINs = t.nsecsElapsed();
                            if (api->Room()->KeyFrameLoaded())
                                loadedNs = t.nsecsElapsed();
                        }
                    if (!armed && ready())
                        app.window()->update();
                    return shownNs >= 0;
                },
                60'000);
            if (!shown || connectNs < 0) {
                state.SkipWithError(qPrintable(
                    QStringLiteral("the room did not show: %1").arg(app.warnings().join(QLatin1Char('\n')))));
                return;
            }
            serverCpu.push_back(ms(g_peer->cpuNs() - peerCpu0));
            fromConnect.push_back(ms(shownNs - connectNs));
            fromLink.push_back(ms(shownNs));
            toWhoAmI.push_back(ms(whoAmINs - connectNs));
            toLoaded.push_back(ms(loadedNs - connectNs));
            toFrameStart.push_back(ms(frameStartNs - connectNs));
            ratios.push_back(fromConnect.back() / bare.back());
            headlessRatios.push_back(fromConnect.back() / headless.back());
            QObject::disconnect(&MainController::instance(), nullptr, &watch, nullptr);
        }
        if (!left()) {
            state.SkipWithError("the app did not leave the room");
            return;
        }
    }
    state.counters["records"] = double(room.keyFrame.size());
    state.counters["bare_apply_ms"] = median(bare);
    state.counters["bare_apply_min_ms"] = minimum(bare);
    state.counters["first_frame_ms"] = median(fromConnect);
    state.counters["first_frame_min_ms"] = minimum(fromConnect);
    state.counters["from_link_ms"] = median(fromLink);
    state.counters["server_cpu_ms"] = median(serverCpu);
    state.counters["whoami_ms"] = median(toWhoAmI);
    state.counters["key_frame_loaded_ms"] = median(toLoaded);
    state.counters["frame_start_ms"] = median(toFrameStart);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = minimum(ratios);
    state.counters["headless_ms"] = median(headless);
    state.counters["ratio_to_headless"] = median(headlessRatios);
    state.counters["ratio_to_headless_min"] = minimum(headlessRatios);
    // What each side does, in the output beside the figures.
    const char* sides =
        "app: from the connect, WhoAmI, the key frame received, decoded and applied through the "
        "room API with the chat and member models following, to the first frame swapped; "
        "bare: the same records, decoded beforehand from the same bytes, applied the app's way "
        "(roomapi::BulkRecord) to a room database with no services or views; headless: a room "
        "client with no screens joining the same room on the same server, from its connect to the "
        "key frame applied (ratio_to_headless = the app's connect to first frame over it); ";
    state.SetLabel(std::string(sides) +
                   (prepared ? "against a server sending the key frame encoded beforehand; medians; ratio = "
                               "(connect to first frame) / bare apply, each iteration's"
                             : "against the stand-in (its encoding of the key frame on the way: server_cpu); "
                               "medians; ratio = (connect to first frame) / bare apply, each iteration's"));
    std::printf("BM_LargeRoomFirstFrame/%d per iteration (ms): ", prepared ? 1 : 0);
    for (size_t i = 0; i < ratios.size(); ++i)
        std::printf("[%.1f / %.1f = %.2f; headless %.1f (%.2f); WhoAmI %.1f, loaded %.1f, frame begun %.1f, "
                    "server %.1f] ",
                    fromConnect[i], bare[i], ratios[i], headless[i], headlessRatios[i], toWhoAmI[i],
                    toLoaded[i], toFrameStart[i], serverCpu[i]);
    std::printf("\n");
}
BENCHMARK(BM_LargeRoomFirstFrame)
    ->ArgName("prepared")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// ---- 2. the speaker's video on the stage

struct Speaker {
    std::unique_ptr<standin::media::SimulatedMember> member;
    QString error;
};
Speaker g_speaker;

QString speakerLoop(QString* error) {
    const QString target =
        QDir(standin::media::MediaFiles::cacheFolder()).filePath(QStringLiteral("speaker_640x480_30fps.flv"));
    if (QFileInfo(target).size() > 0)
        return target;
    QDir().mkpath(QFileInfo(target).path());
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-y",
             "-f",           "lavfi",     "-i",    "testsrc2=size=640x480:rate=30:duration=10",
             "-f",           "lavfi",     "-i",    "sine=frequency=440:sample_rate=22050:duration=10",
             "-c:v",         "flv",       "-b:v",  "1200k",
             "-g",           "30",        "-c:a",  "nellymoser",
             "-ar",          "22050",     "-ac",   "1",
             "-shortest",    "-f",        "flv",   target + ".part"});
    if (!p.waitForFinished(60'000) || p.exitCode() != 0 || !QFile::rename(target + ".part", target)) {
        *error = QStringLiteral("ffmpeg could not make the speaker's loop: %1")
                     .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
        return {};
    }
    return target;
}

// The stage room's speaker: a simulated member on the peer's thread who asks to speak at once and
// loops the 640 x 480 file while the floor is its own (an hour).
bool startSpeaker() {
    if (g_speaker.member)
        return true;
    const QString loop = speakerLoop(&g_speaker.error);
    if (loop.isEmpty())
        return false;
    g_peer->run([&] {
        standin::media::SimulatedMember::Options o;
        o.roomUrl = g_peer->media().directRoomAppUrl() + kStageRoom;
        o.screenName = QStringLiteral("Speaker");
        o.loopFile = loop;
        g_speaker.member = std::make_unique<standin::media::SimulatedMember>(o);
        standin::media::SimulatedMember* m = g_speaker.member.get();
        m->onJoined = [m] { m->askToSpeak(); };
        m->join();
    });
    if (!waitPeer([] { return g_speaker.member->isPublishing(); }, 20'000)) {
        g_speaker.error = QStringLiteral("the simulated speaker did not publish");
        return false;
    }
    return true;
}

struct PlayFigures {
    double cpuMs = 0; // the app's threads, the peer's taken off
    qint64 decoded = 0;
    qint64 dropped = 0;   // the player's own (behind the decoder)
    qint64 toSink = 0;    // pictures handed to the view's video sink
    qint64 presented = 0; // swapped frames that carried a new picture
    QString threads;      // CPU by thread
    // Mesa's software rasterizer (llvmpipe) threads: what a GPU does on a device, here on the CPU.
    double rasterizerMs = 0;
};

constexpr int kPlayMs = 10'000;

// Measures over kPlayMs while `player` plays; `window` (may be null) is where it shows.
PlayFigures measurePlaying(platform::media::MediaPlayer* player, QQuickWindow* window, QVideoSink* sink) {
    PlayFigures f;
    std::atomic<qint64> toSink{0}, presented{0};
    std::atomic<bool> pending{false};
    QObject watch;
    QMetaObject::Connection frames, swaps;
    if (sink)
        frames = QObject::connect(
            sink, &QVideoSink::videoFrameChanged, &watch,
            [&] {
                ++toSink;
                pending = true;
            },
            Qt::DirectConnection);
    if (window)
        swaps = QObject::connect(
            window, &QQuickWindow::frameSwapped, &watch,
            [&] {
                if (pending.exchange(false))
                    ++presented;
            },
            Qt::DirectConnection);
    const std::vector<ThreadStat> threads0 = threadStats();
    const qint64 decoded0 = player->decodedFrames(), dropped0 = player->droppedFrames();
    const qint64 cpu0 = processCpuNs() - g_peer->cpuNs();
    runFor(kPlayMs);
    f.cpuMs = ms(processCpuNs() - g_peer->cpuNs() - cpu0);
    f.decoded = player->decodedFrames() - decoded0;
    f.dropped = player->droppedFrames() - dropped0;
    QObject::disconnect(frames);
    QObject::disconnect(swaps);
    f.toSink = toSink;
    f.presented = presented;
    // CPU by thread name (numbered threads of one pool together), for finding where it goes.
    QMap<QString, qint64> ticks;
    for (const ThreadStat& now : threadStats()) {
        if (now.tid == g_peer->threadId())
            continue;
        qint64 was = 0;
        for (const ThreadStat& b : threads0)
            if (b.tid == now.tid)
                was = b.cpuTicks;
        QString name = now.name;
        while (!name.isEmpty() && (name.back().isDigit() || name.back() == QLatin1Char('-')))
            name.chop(1);
        ticks[name] += now.cpuTicks - was;
    }
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    f.rasterizerMs = double(ticks.value(QStringLiteral("llvmpipe"))) * tick;
    for (auto it = ticks.cbegin(); it != ticks.cend(); ++it)
        if (it.value() > 0)
            f.threads += QStringLiteral(" %1 %2 ms;").arg(it.key()).arg(double(it.value()) * tick);
    return f;
}

bool playing(platform::media::MediaPlayer* player) {
    return player && player->decodedFrames() >= 30;
}

std::optional<PlayFigures> appSide(std::string* error) {
    std::optional<PlayFigures> f;
    {
        RoomApp app(kStageRoom);
        QPointer<QQuickItem> video;
        if (!app.loaded() || !processUntil(
                                 [&] {
                                     video = app.find(QStringLiteral("streamVideo"));
                                     return video && video->isVisible() && playing(playerOf(appApi()));
                                 },
                                 30'000)) {
            *error = "the app did not show the speaker";
            return f;
        }
        runFor(1000); // settled
        auto* sink = video->property("videoSink").value<QVideoSink*>();
        f = measurePlaying(playerOf(appApi()), app.window(), sink);
    }
    if (!roomLeft(kStageRoom, 1) && error->empty())
        *error = "the app did not leave";
    return f;
}

std::optional<PlayFigures> bareSide(std::string* error) {
    std::optional<PlayFigures> f;
    {
        auto api = std::make_unique<roomapi::HalvexAPI>();
        api->setConnString(standin::media::testing::MediaStandin::roomAppUrl());
        api->ConnectAnonymous(kStageRoom, QStringLiteral("Bare"));
        if (!processUntil([&] { return playing(playerOf(api.get())); }, 30'000)) {
            *error = "the bare member did not play";
            return f;
        }
        runFor(1000);
        f = measurePlaying(playerOf(api.get()), nullptr, nullptr);
        api->Disconnect();
        processUntil([&] { return !api->Connected(); }, 5000);
    }
    benchsupport::flushDeletes();
    if (!roomLeft(kStageRoom, 1) && error->empty())
        *error = "the bare member did not leave";
    return f;
}

void BM_StageVideoCpu(benchmark::State& state) {
    if (!startSpeaker()) {
        state.SkipWithError(qPrintable(g_speaker.error));
        return;
    }
    std::vector<double> appCpu, bareCpu, ratios, ratiosNoRaster, appFps, presentedFps, dropped;
    int round = 0;
    for (auto _ : state) {
        std::string error;
        std::optional<PlayFigures> a, b;
        // The sides take turns, so drift in the machine's load falls on both.
        if (round++ % 2 == 0) {
            a = appSide(&error);
            b = bareSide(&error);
        } else {
            b = bareSide(&error);
            a = appSide(&error);
        }
        if (!a || !b || !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        appCpu.push_back(a->cpuMs / kPlayMs * 100);
        bareCpu.push_back(b->cpuMs / kPlayMs * 100);
        ratios.push_back(a->cpuMs / b->cpuMs);
        ratiosNoRaster.push_back((a->cpuMs - a->rasterizerMs) / (b->cpuMs - b->rasterizerMs));
        appFps.push_back(double(a->decoded) * 1000 / kPlayMs);
        presentedFps.push_back(double(a->presented) * 1000 / kPlayMs);
        dropped.push_back(double(a->decoded - a->presented + a->dropped));
        std::printf(
            "BM_StageVideoCpu round %d: app %.1f%% of a core (decoded %lld, to the sink %lld, presented "
            "%lld, player dropped %lld), bare %.1f%% (decoded %lld, dropped %lld): ratio %.2f\n",
            round, appCpu.back(), static_cast<long long>(a->decoded), static_cast<long long>(a->toSink),
            static_cast<long long>(a->presented), static_cast<long long>(a->dropped), bareCpu.back(),
            static_cast<long long>(b->decoded), static_cast<long long>(b->dropped), ratios.back());
        std::printf("  app threads:%s\n  bare threads:%s\n", qPrintable(a->threads), qPrintable(b->threads));
    }
    state.counters["app_cpu_pct"] = median(appCpu);
    state.counters["bare_cpu_pct"] = median(bareCpu);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = minimum(ratios);
    state.counters["ratio_no_rasterizer"] = median(ratiosNoRaster);
    state.counters["ratio_no_rasterizer_min"] = minimum(ratiosNoRaster);
    state.counters["decoded_fps"] = median(appFps);
    state.counters["presented_fps"] = median(presentedFps);
    state.counters["dropped_per_10s"] = median(dropped);
    state.SetLabel(
        "medians; cpu = user+sys of the process less the stand-in's thread, % of one core over 10 s; "
        "ratio = app / bare decoding of the same stream, each round's (no_rasterizer: less Mesa's llvmpipe "
        "threads, the "
        "GPU's work done on the CPU under xvfb); dropped = decoded - presented "
        "+ the player's own");
}
BENCHMARK(BM_StageVideoCpu)->Iterations(5)->Unit(benchmark::kSecond);

// ---- 3. the idle room

constexpr int kIdleMs = 30'000;

struct IdleFigures {
    double cpuMs = 0;
    long wakeUps = 0; // voluntary context switches of the app's threads
    int passes = 0;
    int timers = 0;
    QHash<QString, int> byKind;
    QList<QPair<QString, long>> threads; // thread name, its wake-ups
};

IdleFigures measureIdle() {
    IdleFigures f;
    runFor(3000); // settled
    const std::vector<ThreadStat> before = threadStats();
    const qint64 cpu0 = processCpuNs() - g_peer->cpuNs();
    const long switches0 = processVoluntarySwitches() - g_peer->voluntarySwitches();
    g_count.reset();
    // The window's end: one wake-up of the measurement's own (a pass, not a timer of the app's).
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    g_count.deadline = &deadline;
    bool over = false;
    QObject::connect(&deadline, &QTimer::timeout, [&] { over = true; });
    g_count.on = true;
    deadline.start(kIdleMs);
    processUntil([&] { return over; }, kIdleMs + 5000);
    g_count.on = false;
    g_count.deadline = nullptr;
    f.cpuMs = ms(processCpuNs() - g_peer->cpuNs() - cpu0);
    f.wakeUps = processVoluntarySwitches() - g_peer->voluntarySwitches() - switches0;
    f.passes = g_count.passes;
    f.timers = g_count.timers;
    f.byKind = g_count.byKind;
    for (const ThreadStat& now : threadStats()) {
        if (now.tid == g_peer->threadId())
            continue;
        long was = 0;
        for (const ThreadStat& b : before)
            if (b.tid == now.tid)
                was = b.voluntarySwitches;
        if (now.voluntarySwitches - was > 0)
            f.threads.append(
                {QStringLiteral("%1/%2").arg(now.name).arg(now.tid), now.voluntarySwitches - was});
    }
    return f;
}

void printIdle(const char* side, const IdleFigures& f) {
    std::printf("  %s: cpu %.1f ms, wake-ups %ld, app-thread passes %d, timer firings %d\n", side, f.cpuMs,
                f.wakeUps, f.passes, f.timers);
    QList<QPair<QString, int>> kinds;
    for (auto it = f.byKind.cbegin(); it != f.byKind.cend(); ++it)
        kinds.append({it.key(), it.value()});
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [kind, n] : kinds)
        std::printf("    %5d  %s\n", n, qPrintable(kind));
    for (const auto& [name, n] : f.threads)
        std::printf("    thread %s: %ld wake-ups\n", qPrintable(name), n);
}

void BM_IdleRoom(benchmark::State& state) {
    std::vector<double> appCpu, bareCpu, appWake, bareWake, appTimers, bareTimers, appPasses;
    for (auto _ : state) {
        IdleFigures a, b;
        {
            RoomApp app(kQuietRoom);
            if (!app.loaded() || !processUntil(
                                     [&] {
                                         roomapi::HalvexAPI* api = appApi();
                                         return MainController::instance().isInitialized() && api &&
                                                api->Room()->KeyFrameLoaded();
                                     },
                                     30'000)) {
                state.SkipWithError("the app did not enter the room");
                return;
            }
            a = measureIdle();
        }
        if (!roomLeft(kQuietRoom)) {
            state.SkipWithError("the app did not leave the room");
            return;
        }
        {
            QQmlApplicationEngine engine;
            engine.loadData("import QtQuick\nWindow { width: 1024; height: 768; visible: true\n"
                            " Rectangle { anchors.fill: parent; color: \"#7990ae\" } }");
            b = measureIdle();
        }
        benchsupport::flushDeletes();
        appCpu.push_back(a.cpuMs);
        bareCpu.push_back(b.cpuMs);
        appWake.push_back(double(a.wakeUps));
        bareWake.push_back(double(b.wakeUps));
        appTimers.push_back(a.timers);
        bareTimers.push_back(b.timers);
        appPasses.push_back(a.passes);
        std::printf("BM_IdleRoom round %zu (30 s each):\n", appCpu.size());
        printIdle("room", a);
        printIdle("bare window", b);
    }
    state.counters["app_cpu_ms"] = median(appCpu);
    state.counters["bare_cpu_ms"] = median(bareCpu);
    state.counters["app_wakeups"] = median(appWake);
    state.counters["bare_wakeups"] = median(bareWake);
    state.counters["app_timers"] = median(appTimers);
    state.counters["bare_timers"] = median(bareTimers);
    state.counters["app_passes"] = median(appPasses);
    state.SetLabel(
        "medians over 30 s idle; cpu = the process less the stand-in's thread; wake-ups = voluntary "
        "context switches of every app thread; timers and passes = the app's own thread (the window's end "
        "is one pass)");
}
BENCHMARK(BM_IdleRoom)->Iterations(5)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // rounds show as they end, also into a file
    CountingApp app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BENCH_TRACE"))
        QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=false\nhalvex.*.info=false"));
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [] {
        if (g_count.on)
            ++g_count.passes;
    });
    std::printf("platform: %s; the stand-in runs on its own thread, its CPU is left out of the app's\n",
                qPrintable(QGuiApplication::platformName()));
    g_peer = std::make_unique<Peer>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_peer->run([] {
        g_speaker.member.reset();
        g_prepared.reset();
    });
    g_peer.reset();
    return 0;
}
