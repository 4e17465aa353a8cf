// A 5,000-member room joined from ConnectAnonymous to KeyFrameLoaded, against a server on another
// thread that sends the room's key frame (15,000 records, as the stand-in makes it for the joining
// member) already encoded: the server's work is not in the figure. Paired in the same run, on the
// client's thread: moving the same bytes over loopback TCP (the encoded message, from the same
// server thread), decoding them (the RTMP command and its AMF3 arguments), applying the records to
// a bare room database, and applying them to a database with the room screen's three list views
// bound and drawn once (less the bare apply: what the list-model updates cost). The ratio is the
// join over transfer + decode + apply. Printed besides, to account for the rest of the join: the
// same apply through the room API's incoming call with its services following the tables, the
// release of the decoded values and the decoder's tables (the client lets go of both for a call
// this large 50 ms after handling it, after the key frame is seen loaded, so the join does not pay
// it; nor does the decode part, which keeps the tables as the client does) and the time to
// the server's WhoAmI (handshake and connect).
#include "standin/media/MediaServer.h"
#include "standin/media/Room.h"
#include "standin/media/TableSchema.h"
#include "standin/media/testing/LoadRun.h"
#include "standin/media/testing/RowMembers.h"

#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/server/Server.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "support/BenchRoom.h"
#include "support/Stats.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using benchsupport::applyBulk;
using benchsupport::BenchOwner;
using benchsupport::elapsedMs;
using benchsupport::flushDeletes;
using benchsupport::median;
using platform::amf::Value;
using standin::media::testing::processUntil;
namespace rtmp = platform::rtmp;
namespace table = standin::media::table;

constexpr int kMembers = 5000;

struct KeyFrame {
    int memberId = 0;
    rtmp::Message bulk; // "UpdateEventBulk" as the server sends it to an AMF3 client
    int records = 0;
};

// The room as the stand-in holds it with `members` members, the last of them the one joining.
KeyFrame makeKeyFrame(int members) {
    standin::media::MediaServer::Options o;
    o.rooms.maxMembersPerRoom = members + 10;
    o.rooms.askForDevicesOnJoin = false;
    standin::media::MediaServer server(o);
    standin::media::Room* room = server.openRoom(QStringLiteral("lobby"));
    KeyFrame kf;
    kf.memberId = standin::media::testing::addRowMembers(*room, members);
    const QList<Value> records = room->keyFrameFor(kf.memberId);
    kf.records = int(records.size());
    kf.bulk = rtmp::encodeCommand(
        rtmp::Command{QStringLiteral("UpdateEventBulk"), 0, Value::null(), {Value::array(records)}},
        rtmp::ObjectEncoding::Amf3);
    return kf;
}

const KeyFrame& keyFrame() {
    static const KeyFrame kf = makeKeyFrame(kMembers);
    return kf;
}

// Greets every member as the room application does, with the key frame made beforehand; answers
// every call with null.
class KeyFrameApp : public rtmp::Application {
public:
    void onConnected(rtmp::ServerClient& c) override {
        const KeyFrame& kf = keyFrame();
        c.call(QStringLiteral("WhoAmI"), std::nullopt, {kf.memberId});
        c.call(QStringLiteral("TimeStamp"), std::nullopt,
               {double(QDateTime::currentMSecsSinceEpoch()) / 1000});
        c.deliver(kf.bulk, false);
    }
    rtmp::CallResult onCall(rtmp::ServerClient&, const QString&, const QList<Value>&) override {
        return rtmp::CallResult::result();
    }
};

// The RTMP server with that application, and a plain TCP server that answers each byte it reads
// with the key frame's bytes, both on a thread of their own.
class PeerThread {
public:
    PeerThread() {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this] {
            m_rtmp = std::make_unique<rtmp::Server>();
            m_rtmp->setApplication(&m_app);
            m_rtmp->listen(QHostAddress::LocalHost, 0);
            rtmpPort = m_rtmp->port();
            m_raw = std::make_unique<QTcpServer>();
            QObject::connect(m_raw.get(), &QTcpServer::newConnection, [this] {
                while (QTcpSocket* s = m_raw->nextPendingConnection())
                    QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                        const qsizetype requests = s->readAll().size();
                        for (qsizetype i = 0; i < requests; ++i)
                            s->write(keyFrame().bulk.payload);
                    });
            });
            m_raw->listen(QHostAddress::LocalHost, 0);
            rawPort = m_raw->serverPort();
        });
    }
    ~PeerThread() {
        run([this] {
            m_raw.reset();
            m_rtmp.reset();
        });
        m_thread.quit();
        m_thread.wait();
    }
    template <class F> void run(F&& f) {
        QMetaObject::invokeMethod(&m_context, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
    quint16 rtmpPort = 0;
    quint16 rawPort = 0;

private:
    QThread m_thread;
    QObject m_context;
    KeyFrameApp m_app;
    std::unique_ptr<rtmp::Server> m_rtmp;
    std::unique_ptr<QTcpServer> m_raw;
};

void BM_JoinAndItsParts(benchmark::State& state) {
    const KeyFrame& kf = keyFrame();
    PeerThread peer;
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, peer.rawPort);
    if (!raw.waitForConnected(5000)) {
        state.SkipWithError("no loopback connection");
        return;
    }
    raw.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    qint64 rawReceived = 0;
    QObject::connect(&raw, &QTcpSocket::readyRead, [&] { rawReceived += raw.readAll().size(); });
    const QString address = QStringLiteral("rtmp://127.0.0.1:%1/Production/").arg(peer.rtmpPort);

    std::vector<double> transfer, decode, apply, applyApi, views, release, join, whoAmI;
    for (auto _ : state) {
        QElapsedTimer t;
        // Transfer: the same bytes over loopback TCP, from the request to the last byte.
        rawReceived = 0;
        t.start();
        raw.write("x", 1);
        if (!processUntil([&] { return rawReceived >= kf.bulk.payload.size(); }, 10'000)) {
            state.SkipWithError("the bytes did not arrive");
            return;
        }
        transfer.push_back(elapsedMs(t));

        // Decode: as the client's connection decodes a server call, keeping the decoder's tables to
        // let go of with the values (the client does both after the call is handled).
        std::shared_ptr<const void> tables;
        t.start();
        auto call = std::make_unique<rtmp::Command>(rtmp::decodeCommand(kf.bulk, tables));
        QList<Value> records = call->args.value(0).elements();
        decode.push_back(elapsedMs(t));
        if (records.size() != kf.records) {
            state.SkipWithError("the key frame did not decode");
            return;
        }

        // Apply to a bare room database.
        {
            BenchOwner owner{kf.memberId};
            roomapi::RoomState db(&owner);
            t.start();
            applyBulk(db, records);
            apply.push_back(elapsedMs(t));
        }
        flushDeletes();

        // The same records through the room API's incoming call, with its services following the
        // tables, as the join applies them.
        {
            roomapi::HalvexAPI api;
            api.InAPI()->WhoAmI(kf.memberId);
            const Value bulk = call->args.value(0);
            t.start();
            api.InAPI()->UpdateEventBulk(bulk);
            applyApi.push_back(elapsedMs(t));
        }
        flushDeletes();

        // Apply with the list views bound, and drawn once.
        {
            BenchOwner owner{kf.memberId};
            roomapi::RoomState db(&owner);
            QQmlApplicationEngine engine;
            engine.rootContext()->setContextProperty("room", &db);
            engine.loadData(benchsupport::kRoomListViewsQml);
            QCoreApplication::processEvents();
            t.start();
            applyBulk(db, records);
            QCoreApplication::processEvents();
            views.push_back(elapsedMs(t));
        }
        flushDeletes();

        // Releasing the decoded values and the decoder's tables, which the join does once the bulk
        // is applied.
        t.start();
        records.clear();
        call.reset();
        tables.reset();
        release.push_back(elapsedMs(t));

        // The join.
        {
            roomapi::HalvexAPI api;
            api.setConnString(address);
            double whoAmIAt = 0;
            QObject::connect(&api, &roomapi::HalvexAPI::RoomMemberIDChanged,
                             [&] { whoAmIAt = elapsedMs(t); });
            t.start();
            api.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Bench"));
            const bool loaded = processUntil([&] { return api.Room()->KeyFrameLoaded(); }, 30'000);
            const double ms = elapsedMs(t);
            state.SetIterationTime(ms / 1000);
            join.push_back(ms);
            whoAmI.push_back(whoAmIAt);
            const bool whole = api.Room()->RoomMemberList()->count() == kMembers;
            api.Disconnect();
            processUntil([&] { return !api.Connected(); }, 5000);
            if (!loaded || !whole) {
                state.SkipWithError(loaded ? "not the whole room" : "no key frame");
                return;
            }
        }
        flushDeletes();
    }
    // Each iteration's join over its own parts, so that a burst of load on the shared machine
    // falls on both sides of one ratio.
    std::vector<double> ratios;
    for (size_t i = 0; i < join.size(); ++i)
        ratios.push_back(join[i] / (transfer[i] + decode[i] + apply[i]));
    state.counters["records"] = kf.records;
    state.counters["bytes"] = double(kf.bulk.payload.size());
    state.counters["transfer_ms"] = median(transfer);
    state.counters["decode_ms"] = median(decode);
    state.counters["apply_ms"] = median(apply);
    state.counters["apply_room_api_ms"] = median(applyApi);
    state.counters["release_ms"] = median(release);
    state.counters["list_models_ms"] = median(views) - median(apply);
    state.counters["join_ms"] = median(join);
    state.counters["whoami_ms"] = median(whoAmI);
    state.counters["join_min_ms"] = *std::min_element(join.begin(), join.end());
    state.counters["ratio_join_to_parts"] = median(ratios);
    state.counters["apply_to_decode"] = median(apply) / median(decode);
    state.SetLabel("medians of the iterations; ratio = join / (transfer + decode + apply), each iteration's");
}
BENCHMARK(BM_JoinAndItsParts)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BENCH_TRACE"))
        QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=false\nhalvex.*.info=false"));
    keyFrame(); // made before any figure is taken
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
