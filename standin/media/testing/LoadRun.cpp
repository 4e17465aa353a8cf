/*
 * Measures a media server under many chatting members, all within one process. The server has a
 * thread of its own, the members are dealt over several more, and the calling thread waits and
 * collects. The phases follow one another: join, chat, compare each replica with the server's
 * tables, and on request repeat the sending over plain sockets as a baseline. Atomic counters in a
 * shared Progress wake the waiting thread, while latencies and replicas are read by running code
 * on the thread that owns them.
 */
#include "LoadRun.h"

#include "Replica.h"

#include "standin/media/MediaServer.h"

#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/NetConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace standin::media::testing {

using platform::amf::Value;
using platform::rtmp::NetConnection;

// Runs the calling thread's events until done() holds or the limit passes, and asks done() once
// more at the limit, so a goal reached at the last moment still counts. The condition is tested
// only between events: whatever makes it true should post one to this thread, as Progress::wake()
// does.
bool processUntil(const std::function<bool()>& done, int limitMs) {
    // Wakes the wait at the limit when nothing else happens; once it has fired the limit has
    // passed (a coarse timer may fire a little early, so the timer, not a clock, says so).
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    // A caller whose time is already used up may pass a negative limit; it becomes 0, and the
    // timer fires on the first round of events.
    deadline.start(std::max(0, limitMs));
    while (!done()) {
        if (!deadline.isActive())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

namespace {

// Reads the clock of the thread it is called on, so it has to be run on the thread being measured.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// Picks the nearest rank. With five values, p = 0.5 gives index 2, the median, and p = 0.99 gives
// index 4, the largest. nth_element reorders the caller's vector, and an empty one yields 0.
double percentile(std::vector<double>& v, double p) {
    if (v.empty())
        return 0;
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + qsizetype(i), v.end());
    return v[i];
}

// Runs `f` on `context`'s thread and returns when it has run.
template <class F> void runOn(QObject* context, F&& f) {
    // The caller sleeps until f returns, so f may capture locals by reference. The context must
    // live on another thread with a running event loop, since a blocking call to the caller's own
    // thread would never end.
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

// What the member threads tell the waiting thread; each count wakes it when it reaches its goal.
struct Progress {
    QElapsedTimer clock; // started before any thread reads it
    QObject* waiter = nullptr;
    // The goals are plain fields: run() writes them before the member threads start, and
    // afterwards they are only read.
    int clients = 0;
    qint64 deliveriesExpected = 0;
    std::atomic<int> joined{0};
    std::atomic<int> seeingEveryone{0};
    std::atomic<qint64> deliveries{0};
    // The bare fan-out: sockets accepted by the server, connected by members, frames received.
    std::atomic<int> bareAccepted{0};
    std::atomic<int> bareConnected{0};
    std::atomic<qint64> bareDeliveries{0};

    double nowMs() const { return double(clock.nsecsElapsed()) / 1e6; }
    void wake() const {
        // The call does nothing itself; its event ends the wait in processUntil(), which then
        // tests its condition again.
        QMetaObject::invokeMethod(
            waiter, [] {}, Qt::QueuedConnection);
    }
    void count(std::atomic<int>& n) {
        // Each increment returns a different value, so exactly one thread meets the goal and the
        // waiter is woken once, not on each count.
        if (++n == clients)
            wake();
    }
    void delivered(std::atomic<qint64>& n) {
        if (++n == deliveriesExpected)
            wake();
    }
};

// The baseline of a chat line's fan-out: each frame a member sends is written to every member's
// socket as it comes, with no protocol and no room, on the server's thread.
constexpr int kBareFrameBytes = 200; // about a chat line's row event on the wire

class BareFanOut {
public:
    explicit BareFanOut(Progress& progress) : m_progress(progress) {
        // The members open their bare sockets in one burst with no limit on connects in flight, so
        // the queue of pending connections is made long.
        m_server.setListenBacklogSize(4096);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several pending connections, so the queue is drained each
            // time.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // Switches off the gathering of small writes, which would otherwise hold frames
                // back and add to the measured latency.
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                m_sockets.push_back(s);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { relay(*s); });
                m_progress.count(m_progress.bareAccepted);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void relay(QTcpSocket& from) {
        // TCP delivers a stream without frame borders, so only whole frames are taken. Of 450
        // bytes, two frames of 200 are relayed and 50 wait for the next signal. The sender's own
        // socket is in the list too, as a chat line also comes back to its sender.
        while (from.bytesAvailable() >= kBareFrameBytes) {
            const QByteArray frame = from.read(kBareFrameBytes);
            for (QTcpSocket* to : m_sockets)
                to->write(frame);
        }
    }

    Progress& m_progress;
    QTcpServer m_server; // owns the sockets
    std::vector<QTcpSocket*> m_sockets;
};

// The media server on a thread of its own; everything it owns is made and ended there.
class ServerThread {
public:
    explicit ServerThread(const RoomConfig& rooms) {
        m_thread.setObjectName(QStringLiteral("standin-server")); // names it for profilers
        m_thread.start();
        // The context has to be on the new thread before the first run(), which would otherwise
        // block this thread waiting for itself.
        m_context.moveToThread(&m_thread);
        run([&] {
            MediaServer::Options o;
            o.rooms = rooms;
            m_server = std::make_unique<MediaServer>(o);
            // Port 0 lets the system choose a free port. m_port is written on the server's thread,
            // but run() returns only afterwards, so port() can be read from the calling thread.
            m_port = m_server->listen(QHostAddress::LocalHost, 0);
        });
    }
    ~ServerThread() {
        // This has to come before quit(), because run() needs the thread's event loop to answer.
        run([&] {
            m_bare.reset();
            m_server.reset();
        });
        m_thread.quit();
        m_thread.wait();
    }
    template <class F> void run(F&& f) { runOn(&m_context, std::forward<F>(f)); }
    quint16 port() const { return m_port; }
    MediaServer& server() { return *m_server; }
    quint16 startBare(Progress& progress) {
        quint16 port = 0;
        run([&] {
            m_bare = std::make_unique<BareFanOut>(progress);
            port = m_bare->port();
        });
        return port;
    }
    double cpuMs() {
        double ms = 0;
        run([&] { ms = threadCpuMs(); });
        return ms;
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<MediaServer> m_server;
    std::unique_ptr<BareFanOut> m_bare;
    quint16 m_port = 0;
};

// Declared ahead because the two classes use each other; the LoadClient methods that call into the
// group are defined after it.
class MemberGroup;

// A member that keeps a replica and times the chat lines it receives. Lives on its group's thread.
class LoadClient : public platform::rtmp::ClientObject {
public:
    LoadClient(int index, MemberGroup& group, Progress& progress)
        : index(index), m_group(group), m_progress(progress) {
        nc.setClient(this);
    }
    ~LoadClient() override {
        // Detached before the close, so that closing makes no calls into a client that is being
        // destroyed.
        nc.setClient(nullptr);
        nc.close();
    }
    // Accepts any name the server calls; invoke() answers those it has no use for with null.
    bool hasOperation(const QString&) const override { return true; }
    Value invoke(const QString& name, const QList<Value>& args) override;
    void received(const Value& row);
    void checkEveryoneSeen() {
        // A client counts once, when its RoomMember table first holds as many rows as there are
        // clients. A second count would bring Progress to its goal while another client still
        // lacks rows.
        if (m_seesEveryone)
            return;
        const auto table = replica.tables().find(QStringLiteral("RoomMember"));
        if (table != replica.tables().end() && int(table->size()) == m_progress.clients) {
            m_seesEveryone = true;
            m_progress.count(m_progress.seeingEveryone);
        }
    }

    const int index;
    NetConnection nc;
    Replica replica;
    int memberId = 0;
    double connectAtMs = -1;
    double joinedAtMs = -1;
    int lines = 0;

private:
    MemberGroup& m_group;
    Progress& m_progress;
    bool m_seesEveryone = false;
};

// The members of one thread: it joins them a few at a time, sends their chat lines on schedule and
// keeps their latencies. Everything here is touched on its thread only, but for what the waiting
// thread reads through runOn.
class MemberGroup : public QObject {
public:
    // One planned message. The slot indexes both clients and bare, so a schedule has the same form
    // in both phases.
    struct Send {
        double atMs;
        size_t slot; // in clients
        int seq;
    };

    MemberGroup(Progress& progress, QString url, int joinConcurrency)
        : m_progress(progress), m_url(std::move(url)), m_joinConcurrency(std::max(1, joinConcurrency)) {}

    // Has to run on the group's own thread, where the connections made here are used and later
    // destroyed.
    void make(const std::vector<int>& indexes) {
        for (int i : indexes)
            clients.push_back(std::make_unique<LoadClient>(i, *this, m_progress));
        // Space for this group's share of the deliveries, so that growing the vector does not
        // disturb the timing. With 100 clients and 10 lines each, 100000 deliveries are expected,
        // and a group of 25 reserves 25000.
        latencies.reserve(size_t(indexes.size()) * size_t(m_progress.deliveriesExpected) /
                          size_t(std::max(1, m_progress.clients)));
    }
    // Fills the free join slots and returns. Each finished join calls it again, so the connects in
    // flight stay within the limit, and m_next only moves forward, so no client connects twice.
    void startJoins() {
        while (m_next < clients.size() && m_inFlight < m_joinConcurrency) {
            LoadClient& c = *clients[m_next++];
            ++m_inFlight;
            c.connectAtMs = m_progress.nowMs();
            c.nc.connect(m_url, {Value::object({{"Type", "Anonymous"},
                                                {"ScreenName", QStringLiteral("Member %1").arg(c.index)},
                                                {"Role", 1},
                                                {"SessionID", Value::null()}})});
        }
    }
    void joined(LoadClient& c) {
        c.joinedAtMs = m_progress.nowMs();
        // The slot is freed before startJoins() runs, or a group at its limit would find no room
        // to go on.
        --m_inFlight;
        m_progress.count(m_progress.joined);
        startJoins();
    }
    // One plain socket a member to the bare fan-out; each frame received is timed.
    void openBare(quint16 port) {
        for (size_t i = 0; i < clients.size(); ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QTcpSocket* s = socket.get();
            QObject::connect(s, &QTcpSocket::connected, s, [this, s] {
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                m_progress.count(m_progress.bareConnected);
            });
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                while (s->bytesAvailable() >= kBareFrameBytes) {
                    const QByteArray frame = s->read(kBareFrameBytes);
                    // The frame begins with its send time as text, padded with blanks by
                    // sendDue(), so the leading 24 bytes trimmed give the number back.
                    bareLatencies.push_back(m_progress.nowMs() - frame.left(24).trimmed().toDouble());
                    m_progress.delivered(m_progress.bareDeliveries);
                }
            });
            s->connectToHost(QHostAddress::LocalHost, port);
            bare.push_back(std::move(socket));
        }
    }
    // Resets the position along with the schedule, so the same group can serve the chat and then
    // the bare phase, with sent() counting the current one. The schedule must be sorted by time,
    // as sendDue() stops at the first entry that is not yet due.
    void startChat(std::vector<Send> schedule, bool overBare) {
        m_overBare = overBare;
        m_sent = 0;
        m_schedule = std::move(schedule);
        m_sendTimer = std::make_unique<QTimer>();
        m_sendTimer->setSingleShot(true);
        m_sendTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_sendTimer.get(), &QTimer::timeout, [this] { sendDue(); });
        sendDue();
    }
    // Destroying the timer ends the sending; what remains of the schedule is left unsent.
    void stopChat() { m_sendTimer.reset(); }
    void sendDue() {
        const double now = m_progress.nowMs();
        // Sends whatever is due in one go, so a late wake-up catches up instead of losing lines.
        // They all carry the time of this wake-up, not the planned one.
        while (m_sent < m_schedule.size() && m_schedule[m_sent].atMs <= now) {
            const Send& s = m_schedule[m_sent++];
            if (m_overBare) {
                QByteArray frame = QByteArray::number(now, 'f', 3);
                // Blanks fill the frame to exactly kBareFrameBytes, the length by which both ends
                // cut the stream.
                frame.append(kBareFrameBytes - frame.size(), ' ');
                bare[s.slot]->write(frame);
                continue;
            }
            LoadClient& c = *clients[s.slot];
            // Four parts with single blanks between them, such as "L 7 2 1234.567": the mark, the
            // member's index, the line's number and the send time in ms. received() relies on this
            // form.
            const QString text = QStringLiteral("L %1 %2 %3").arg(c.index).arg(s.seq).arg(now, 0, 'f', 3);
            c.nc.call(QStringLiteral("SendTextMessage"), {}, {c.memberId, 1, text});
        }
        if (m_sent < m_schedule.size())
            m_sendTimer->start(int(std::ceil(std::max(0.0, m_schedule[m_sent].atMs - now))));
    }
    size_t sent() const { return m_sent; }

    std::vector<std::unique_ptr<LoadClient>> clients;
    std::vector<double> latencies;
    std::vector<std::unique_ptr<QTcpSocket>> bare; // by slot, as clients
    std::vector<double> bareLatencies;

private:
    Progress& m_progress;
    const QString m_url;
    const int m_joinConcurrency;
    size_t m_next = 0;
    int m_inFlight = 0;
    std::vector<Send> m_schedule;
    size_t m_sent = 0;
    bool m_overBare = false;
    std::unique_ptr<QTimer> m_sendTimer;
};

Value LoadClient::invoke(const QString& name, const QList<Value>& args) {
    if (name == QLatin1String("WhoAmI")) {
        memberId = args.value(0).toInt();
    } else if (name == QLatin1String("UpdateEvent")) {
        replica.applyCall(args);
        // A null key marks a whole new row, so changes to single fields of an existing chat line
        // are not timed.
        if (args.value(1) == Value("TextMessage") && args.value(3).isNullOrUndefined())
            received(args.value(4));
        checkEveryoneSeen();
    } else if (name == QLatin1String("UpdateEventBulk")) {
        // Whether the key frame had been seen must be noted before applyBulk() changes it. The
        // bulk that completes it marks the join, and chat lines in it are not timed as deliveries;
        // other bulks may carry fresh lines, which are.
        const bool first = !replica.keyFrameSeen();
        replica.applyBulk(args.value(0));
        if (first && replica.keyFrameSeen()) {
            // The ID comes from an earlier WhoAmI and is needed to send lines, so a client without
            // one is not counted as joined.
            if (memberId > 0)
                m_group.joined(*this);
        } else {
            for (const Value& r : args.value(0).elements())
                if (r["TableName"] == Value("TextMessage") && r["Key"].isNullOrUndefined())
                    received(r["Value"]);
        }
        checkEveryoneSeen();
    }
    return name == QLatin1String("onBWCheck") ? Value(0) : Value::null();
}

void LoadClient::received(const Value& row) {
    if (!row.hasMembers())
        return;
    const QStringList parts = row["Message"].toString().split(QLatin1Char(' '));
    // Chat text of another form is ignored, so it adds neither a latency nor a delivery.
    if (parts.size() != 4 || parts[0] != QLatin1String("L"))
        return;
    ++lines;
    // Sender and receiver read the same Progress clock, so the difference is the latency with no
    // skew between clocks.
    m_group.latencies.push_back(m_progress.nowMs() - parts[3].toDouble());
    m_progress.delivered(m_progress.deliveries);
}

// The member threads and their groups; the groups end on their threads.
class MemberThreads {
public:
    MemberThreads(int count, Progress& progress, const QString& url, int joinConcurrency) {
        for (int t = 0; t < count; ++t) {
            auto thread = std::make_unique<QThread>();
            thread->setObjectName(QStringLiteral("members-%1").arg(t));
            thread->start();
            // The share of each thread is rounded up: 10 joins over 4 threads give (10 + 3) / 4 =
            // 3 each, so up to 12 can be in flight in all.
            auto group = std::make_unique<MemberGroup>(progress, url, (joinConcurrency + count - 1) / count);
            // The group is still empty here, so nothing but the group itself has to change
            // threads; make() later creates the clients over there.
            group->moveToThread(thread.get());
            m_threads.push_back(std::move(thread));
            groups.push_back(std::move(group));
        }
    }
    ~MemberThreads() {
        QThread* home = QThread::currentThread();
        for (size_t t = 0; t < groups.size(); ++t) {
            MemberGroup* g = groups[t].get();
            runOn(g, [g, home] {
                g->stopChat();
                g->bare.clear();
                g->clients.clear();
                // An object can be pushed to another thread only from the one it lives on, so the
                // group sends itself home as its last act there. Its timer, sockets and clients
                // are gone by then, and the group can be deleted after the thread has ended.
                g->moveToThread(home);
            });
            m_threads[t]->quit();
            m_threads[t]->wait();
        }
    }
    // The groups take their turns one by one and the caller waits for each, so f may add to the
    // caller's locals without a lock.
    template <class F> void forEach(F&& f) {
        for (auto& g : groups)
            runOn(g.get(), [&] { f(*g); });
    }
    // The values in `each` follow the order of the threads, so the results of two calls can be
    // subtracted index by index.
    double cpuMs(std::vector<double>* each = nullptr) {
        double sum = 0;
        for (auto& g : groups) {
            double ms = 0;
            runOn(g.get(), [&] { ms = threadCpuMs(); });
            sum += ms;
            if (each)
                each->push_back(ms);
        }
        return sum;
    }

    std::vector<std::unique_ptr<MemberGroup>> groups;

private:
    std::vector<std::unique_ptr<QThread>> m_threads;
};

} // namespace

// A phase that fails to finish sets result.failure and returns early, with the figures gathered so
// far left in the result.
LoadRun::Result LoadRun::run(const Options& options) {
    Result result;
    RoomConfig rooms = RoomConfig::standard();
    // Both limits are set above what the run needs, so that they do not cut into it: 100 clients
    // with 10 lines each get a history of 1010.
    rooms.maxMembersPerRoom = options.clients + 10;
    rooms.chatHistoryLimit = options.clients * options.linesPerClient + 10;
    rooms.askForDevicesOnJoin = false;
    ServerThread server(rooms);
    const QString url = QStringLiteral("rtmp://127.0.0.1:%1/Production/lobby").arg(server.port());

    QObject waiter;
    Progress progress;
    progress.waiter = &waiter;
    progress.clients = options.clients;
    // Each line goes to every member, its sender included: 100 clients with 10 lines each expect
    // 100 x 100 x 10 = 100000 deliveries. The first factor is widened so that the product is not
    // computed in int.
    result.deliveriesExpected = qint64(options.clients) * options.clients * options.linesPerClient;
    progress.deliveriesExpected = result.deliveriesExpected;
    progress.clock.start();
    // At least one thread and no more than there are clients; the inner max keeps the bounds in
    // order when there are no clients.
    const int threadCount = std::clamp(options.memberThreads, 1, std::max(1, options.clients));
    result.memberThreads = threadCount;
    // Declared after the server and progress, so the member threads end while both still exist.
    MemberThreads members(threadCount, progress, url, options.joinConcurrency);
    // Members dealt round the threads, so that each thread joins and sends its share throughout.
    for (int t = 0; t < threadCount; ++t) {
        std::vector<int> indexes;
        // Ten clients over three threads give 0, 3, 6, 9, then 1, 4, 7, then 2, 5, 8.
        for (int i = t; i < options.clients; i += threadCount)
            indexes.push_back(i);
        MemberGroup* g = members.groups[size_t(t)].get();
        runOn(g, [&] { g->make(indexes); });
    }

    // Joining, a bounded number of connects in flight on each thread.
    const double joinStart = progress.nowMs();
    // Queued rather than blocking calls, so the threads begin joining side by side.
    for (auto& g : members.groups)
        QMetaObject::invokeMethod(
            g.get(), [g = g.get()] { g->startJoins(); }, Qt::QueuedConnection);
    const bool allJoined =
        processUntil([&] { return progress.joined == options.clients; }, options.limitMs / 2);
    result.joined = progress.joined;
    if (!allJoined) {
        result.failure = QStringLiteral("only %1 of %2 joined").arg(result.joined).arg(options.clients);
        return result;
    }
    double sum = 0;
    double last = 0;
    members.forEach([&](MemberGroup& g) {
        for (const auto& c : g.clients) {
            const double ms = c->joinedAtMs - c->connectAtMs;
            sum += ms;
            result.joinMsMax = std::max(result.joinMsMax, ms);
            last = std::max(last, c->joinedAtMs);
        }
    });
    result.joinMsAverage = sum / options.clients;
    result.joinAllMs = last - joinStart;
    // Let the last joins' events reach everyone before the lines start.
    processUntil([&] { return progress.seeingEveryone == options.clients; }, 10'000);

    // Chatting: every member at its own pace, the members' starts spread over one interval.
    const auto startLines = [&](bool overBare) {
        // The start lies 50 ms ahead, so that the schedules can reach the threads before the first
        // line is due.
        const double start = progress.nowMs() + 50;
        for (auto& g : members.groups) {
            std::vector<MemberGroup::Send> schedule;
            // Client index / clients shifts each member within the interval. With 4 clients and
            // 1000 ms, client 1 sends at start + 250, start + 1250 and so on.
            for (size_t slot = 0; slot < g->clients.size(); ++slot)
                for (int k = 0; k < options.linesPerClient; ++k)
                    schedule.push_back({start + double(options.lineIntervalMs) *
                                                    (double(g->clients[slot]->index) / options.clients + k),
                                        slot, k});
            // The entries were added slot by slot, but sendDue() walks them in order of time.
            std::sort(schedule.begin(), schedule.end(),
                      [](const MemberGroup::Send& a, const MemberGroup::Send& b) { return a.atMs < b.atMs; });
            QMetaObject::invokeMethod(
                g.get(),
                [g = g.get(), s = std::move(schedule), overBare]() mutable {
                    g->startChat(std::move(s), overBare);
                },
                Qt::QueuedConnection);
        }
        return start;
    };
    // The CPU readings are taken before the lines start, so the differences below leave out the
    // cost of joining.
    const double cpuStart = server.cpuMs();
    std::vector<double> memberCpuStart;
    const double membersCpuStart = members.cpuMs(&memberCpuStart);
    const double chatStart = startLines(false);
    // The chat gets what is left of the whole limit, counted from the start of the clock.
    const bool allDelivered = processUntil([&] { return progress.deliveries >= result.deliveriesExpected; },
                                           int(options.limitMs - progress.nowMs()));
    // Counted from the planned start, so the 50 ms head start is not part of the phase.
    result.chatPhaseMs = progress.nowMs() - chatStart;
    result.serverCpuMs = server.cpuMs() - cpuStart;
    std::vector<double> memberCpuEnd;
    result.membersCpuMs = members.cpuMs(&memberCpuEnd) - membersCpuStart;
    result.serverCpuShare = result.chatPhaseMs > 0 ? result.serverCpuMs / result.chatPhaseMs : 0;
    // Keeps the share of the busiest member thread. Near 1, the members themselves are short of
    // CPU and the latencies say less about the server.
    for (size_t t = 0; t < memberCpuEnd.size(); ++t)
        result.memberThreadCpuShare =
            std::max(result.memberThreadCpuShare,
                     result.chatPhaseMs > 0 ? (memberCpuEnd[t] - memberCpuStart[t]) / result.chatPhaseMs : 0);
    std::vector<double> latencies;
    // Collected before the check for missing deliveries, so a run cut short still reports its
    // counts and latencies.
    members.forEach([&](MemberGroup& g) {
        g.stopChat();
        result.linesSent += qint64(g.sent());
        latencies.insert(latencies.end(), g.latencies.begin(), g.latencies.end());
    });
    result.deliveries = progress.deliveries;
    // Milliseconds become microseconds: 500 ms over 100000 deliveries is 5 for each.
    result.serverCpuUsPerDelivery =
        result.deliveries > 0 ? result.serverCpuMs * 1000 / double(result.deliveries) : 0;
    result.latencyP50Ms = percentile(latencies, 0.50);
    result.latencyP99Ms = percentile(latencies, 0.99);
    if (!latencies.empty())
        result.latencyMaxMs = *std::max_element(latencies.begin(), latencies.end());
    if (!allDelivered) {
        result.failure =
            QStringLiteral("%1 of %2 lines delivered").arg(result.deliveries).arg(result.deliveriesExpected);
        return result;
    }

    // Every replica equals the server's tables. The members are all anonymous, so every one of
    // them may see the same: the tables with every ticket blank.
    Replica expected;
    // The tables are read on the server's thread, and the blocking call has `expected` complete
    // before any member compares against it.
    server.run([&] {
        Room* room = server.server().room(QStringLiteral("lobby"));
        expected.applyBulk(Value::array(room->keyFrameFor(-1)));
        result.serverLines = int(room->tables().rows(table::TextMessage).size());
    });
    members.forEach([&](MemberGroup& g) {
        for (const auto& c : g.clients) {
            QStringList diff = c->replica.differences(expected) + c->replica.errors();
            // Each differing replica is counted, but only the first one's differences are kept,
            // five at most. They do not set result.failure, so a caller has to look at
            // replicasDiffering as well.
            if (!diff.isEmpty()) {
                ++result.replicasDiffering;
                if (result.firstDifferences.isEmpty())
                    result.firstDifferences = diff.mid(0, 5);
            }
        }
    });

    if (options.bareBaseline) {
        // The bare fan-out runs on the same thread as the media server, so cpuMs() measures both
        // in the same way.
        const quint16 port = server.startBare(progress);
        for (auto& g : members.groups)
            QMetaObject::invokeMethod(
                g.get(), [g = g.get(), port] { g->openBare(port); }, Qt::QueuedConnection);
        if (!processUntil(
                [&] {
                    // Both ends are awaited: a member's socket can be connected before the server
                    // has taken it from its queue, and frames relayed in between would miss it.
                    return progress.bareAccepted == options.clients &&
                           progress.bareConnected == options.clients;
                },
                10'000)) {
            result.failure = QStringLiteral("the bare fan-out's sockets did not connect");
            return result;
        }
        const double bareCpuStart = server.cpuMs();
        const double bareStart = startLines(true);
        // The baseline gets at least a second, even when the earlier phases have used up the
        // limit.
        const bool bareDone =
            processUntil([&] { return progress.bareDeliveries >= result.deliveriesExpected; },
                         std::max(1000, int(options.limitMs - progress.nowMs())));
        result.bare.phaseMs = progress.nowMs() - bareStart;
        result.bare.serverCpuMs = server.cpuMs() - bareCpuStart;
        result.bare.deliveries = progress.bareDeliveries;
        std::vector<double> bareLatencies;
        members.forEach([&](MemberGroup& g) {
            g.stopChat();
            bareLatencies.insert(bareLatencies.end(), g.bareLatencies.begin(), g.bareLatencies.end());
        });
        result.bare.latencyP50Ms = percentile(bareLatencies, 0.50);
        result.bare.latencyP99Ms = percentile(bareLatencies, 0.99);
        result.bare.serverCpuUsPerDelivery =
            result.bare.deliveries > 0 ? result.bare.serverCpuMs * 1000 / double(result.bare.deliveries) : 0;
        if (!bareDone) {
            result.failure = QStringLiteral("%1 of %2 bare frames delivered")
                                 .arg(result.bare.deliveries)
                                 .arg(result.deliveriesExpected);
            return result;
        }
    }
    // Reached only when each requested phase has finished; replicas that differ do not prevent it.
    result.completed = true;
    return result;
}

} // namespace standin::media::testing
