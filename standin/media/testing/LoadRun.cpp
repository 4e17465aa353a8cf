#include "LoadRun.h"

#include "MediaStandin.h"
#include "Replica.h"

#include "standin/media/MediaServer.h"

#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/NetConnection.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace standin::media::testing {

using platform::amf::Value;
using platform::rtmp::NetConnection;

namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty())
        return 0;
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + qsizetype(i), v.end());
    return v[i];
}

// The media server on a thread of its own; everything it owns is made and ended there.
class ServerThread {
public:
    explicit ServerThread(const RoomConfig& rooms) {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([&] {
            MediaServer::Options o;
            o.rooms = rooms;
            m_server = std::make_unique<MediaServer>(o);
            m_port = m_server->listen(QHostAddress::LocalHost, 0);
        });
    }
    ~ServerThread() {
        run([&] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    template <class F> void run(F&& f) {
        QMetaObject::invokeMethod(&m_context, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
    quint16 port() const { return m_port; }
    MediaServer& server() { return *m_server; }
    double cpuMs() {
        double ms = 0;
        run([&] { ms = threadCpuMs(); });
        return ms;
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<MediaServer> m_server;
    quint16 m_port = 0;
};

struct Shared {
    QElapsedTimer clock;
    std::vector<double> latencies;
    qint64 deliveries = 0;
};

// A member that keeps a replica and times the chat lines it receives.
class LoadClient : public platform::rtmp::ClientObject {
public:
    LoadClient(int index, Shared& shared) : index(index), m_shared(shared) { nc.setClient(this); }
    ~LoadClient() override {
        nc.setClient(nullptr);
        nc.close();
    }
    bool hasOperation(const QString&) const override { return true; }
    Value invoke(const QString& name, const QList<Value>& args) override {
        if (name == QLatin1String("WhoAmI")) {
            memberId = args.value(0).toInt();
        } else if (name == QLatin1String("UpdateEvent")) {
            replica.applyCall(args);
            if (args.value(1) == Value("TextMessage") && args.value(3).isNullOrUndefined())
                received(args.value(4));
        } else if (name == QLatin1String("UpdateEventBulk")) {
            const bool first = !replica.keyFrameSeen();
            replica.applyBulk(args.value(0));
            if (first && replica.keyFrameSeen())
                joinedAtMs = double(m_shared.clock.nsecsElapsed()) / 1e6;
            else
                for (const Value& r : args.value(0).elements())
                    if (r["TableName"] == Value("TextMessage") && r["Key"].isNullOrUndefined())
                        received(r["Value"]);
        }
        return name == QLatin1String("onBWCheck") ? Value(0) : Value::null();
    }
    void received(const Value& row) {
        if (!row.hasMembers())
            return;
        const QStringList parts = row["Message"].toString().split(QLatin1Char(' '));
        if (parts.size() != 4 || parts[0] != QLatin1String("L"))
            return;
        ++lines;
        ++m_shared.deliveries;
        m_shared.latencies.push_back(double(m_shared.clock.nsecsElapsed()) / 1e6 - parts[3].toDouble());
    }

    const int index;
    NetConnection nc;
    Replica replica;
    int memberId = 0;
    double connectAtMs = -1;
    double joinedAtMs = -1;
    int lines = 0;

private:
    Shared& m_shared;
};

} // namespace

LoadRun::Result LoadRun::run(const Options& options) {
    Result result;
    RoomConfig rooms = RoomConfig::standard();
    rooms.maxMembersPerRoom = options.clients + 10;
    rooms.chatHistoryLimit = options.clients * options.linesPerClient + 10;
    rooms.askForDevicesOnJoin = false;
    ServerThread server(rooms);
    const QString url = QStringLiteral("rtmp://127.0.0.1:%1/Production/lobby").arg(server.port());

    Shared shared;
    shared.clock.start();
    shared.latencies.reserve(size_t(options.clients) * size_t(options.clients * options.linesPerClient));
    const auto elapsedMs = [&] { return double(shared.clock.nsecsElapsed()) / 1e6; };
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int i = 0; i < options.clients; ++i)
        clients.push_back(std::make_unique<LoadClient>(i, shared));

    // Joining, a bounded number of connects in flight.
    int next = 0;
    const auto inFlight = [&] {
        int n = 0;
        for (int i = 0; i < next; ++i)
            n += clients[size_t(i)]->joinedAtMs < 0 ? 1 : 0;
        return n;
    };
    const auto joinedCount = [&] {
        int n = 0;
        for (const auto& c : clients)
            n += c->joinedAtMs >= 0 && c->memberId > 0 ? 1 : 0;
        return n;
    };
    const double joinStart = elapsedMs();
    const bool allJoined = waitFor(
        [&] {
            while (next < options.clients && inFlight() < options.joinConcurrency) {
                LoadClient& c = *clients[size_t(next++)];
                c.connectAtMs = elapsedMs();
                c.nc.connect(url, {Value::object({{"Type", "Anonymous"},
                                                  {"ScreenName", QStringLiteral("Member %1").arg(c.index)},
                                                  {"Role", 1},
                                                  {"SessionID", Value::null()}})});
            }
            return joinedCount() == options.clients;
        },
        options.limitMs / 2);
    result.joined = joinedCount();
    if (!allJoined) {
        result.failure = QStringLiteral("only %1 of %2 joined").arg(result.joined).arg(options.clients);
        return result;
    }
    double sum = 0;
    double last = 0;
    for (const auto& c : clients) {
        const double ms = c->joinedAtMs - c->connectAtMs;
        sum += ms;
        result.joinMsMax = std::max(result.joinMsMax, ms);
        last = std::max(last, c->joinedAtMs);
    }
    result.joinMsAverage = sum / options.clients;
    result.joinAllMs = last - joinStart;
    // Let the last joins' events reach everyone before the lines start.
    waitFor(
        [&] {
            for (const auto& c : clients)
                if (int(c->replica.rows("RoomMember").size()) != options.clients)
                    return false;
            return true;
        },
        10'000);

    // Chatting: every member at its own pace, the members' starts spread over one interval.
    struct Send {
        double atMs;
        int client;
        int seq;
    };
    std::vector<Send> schedule;
    const double chatStart = elapsedMs() + 50;
    for (int i = 0; i < options.clients; ++i)
        for (int k = 0; k < options.linesPerClient; ++k)
            schedule.push_back(
                {chatStart + double(options.lineIntervalMs) * (double(i) / options.clients + k), i, k});
    std::sort(schedule.begin(), schedule.end(), [](const Send& a, const Send& b) { return a.atMs < b.atMs; });
    result.deliveriesExpected = qint64(options.clients) * options.clients * options.linesPerClient;
    const double cpuStart = server.cpuMs();
    size_t sent = 0;
    const bool allDelivered = waitFor(
        [&] {
            const double now = elapsedMs();
            while (sent < schedule.size() && schedule[sent].atMs <= now) {
                LoadClient& c = *clients[size_t(schedule[sent].client)];
                const QString text =
                    QStringLiteral("L %1 %2 %3").arg(c.index).arg(schedule[sent].seq).arg(now, 0, 'f', 3);
                c.nc.call(QStringLiteral("SendTextMessage"), {}, {c.memberId, 1, text});
                ++sent;
            }
            return sent == schedule.size() && shared.deliveries >= result.deliveriesExpected;
        },
        int(options.limitMs - elapsedMs()));
    result.chatPhaseMs = elapsedMs() - chatStart;
    result.serverCpuMs = server.cpuMs() - cpuStart;
    result.serverCpuShare = result.chatPhaseMs > 0 ? result.serverCpuMs / result.chatPhaseMs : 0;
    result.linesSent = qint64(sent);
    result.deliveries = shared.deliveries;
    result.latencyP50Ms = percentile(shared.latencies, 0.50);
    result.latencyP99Ms = percentile(shared.latencies, 0.99);
    if (!shared.latencies.empty())
        result.latencyMaxMs = *std::max_element(shared.latencies.begin(), shared.latencies.end());
    if (!allDelivered) {
        result.failure =
            QStringLiteral("%1 of %2 lines delivered").arg(result.deliveries).arg(result.deliveriesExpected);
        return result;
    }

    // Every replica equals the server's tables. The members are all anonymous, so every one of
    // them may see the same: the tables with every ticket blank.
    Replica expected;
    server.run([&] {
        Room* room = server.server().room(QStringLiteral("lobby"));
        expected.applyBulk(Value::array(room->keyFrameFor(-1)));
        result.serverLines = int(room->tables().rows(table::TextMessage).size());
    });
    for (const auto& c : clients) {
        QStringList diff = c->replica.differences(expected) + c->replica.errors();
        if (!diff.isEmpty()) {
            ++result.replicasDiffering;
            if (result.firstDifferences.isEmpty())
                result.firstDifferences = diff.mid(0, 5);
        }
    }
    result.completed = true;
    return result;
}

} // namespace standin::media::testing
