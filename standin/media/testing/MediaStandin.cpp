/*
 * Runs a scriptable media server inside the test process and steers clients to it. The constructor
 * starts the server on a free loopback port, hooks its script so that connects and calls land in
 * two logs, and installs a resolver that sends the app's own host and ports there. Tests then
 * change the server's answers through the script, or find a member's live connection by room and
 * id to drop it or call it. The server shares the caller's event loop, so a test has to keep that
 * loop running while it waits.
 */
#include "MediaStandin.h"

#include "standin/media/MediaFiles.h"

#include "platform/rtmp/server/ServerClient.h"

#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace standin::media::testing {

using platform::amf::Value;
using platform::rtmp::AddressResolver;
using platform::rtmp::ConnectDecision;
using platform::rtmp::ServerClient;

ToolRun runTool(const QString& program, const QStringList& args, int limitMs) {
    ToolRun run;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return run;
    // Waiting through the event loop, not with waitForFinished(), lets the in-process server go on
    // answering the program. The limit starts counting here, after the start, which has 5 seconds
    // of its own.
    const bool ended = waitFor([&] { return p.state() == QProcess::NotRunning; }, limitMs);
    if (!ended) {
        p.kill();
        p.waitForFinished(2000);
    }
    // Read after a kill too, so a run stopped at the limit still returns what it had printed. Its
    // exit code stays -1, as after a crash.
    run.output = QString::fromLocal8Bit(p.readAll());
    if (ended && p.exitStatus() == QProcess::NormalExit)
        run.exitCode = p.exitCode();
    return run;
}

QString MediaStandin::mediaHost() {
#ifdef HALVEX_MEDIA_HOST
    return QStringLiteral(HALVEX_MEDIA_HOST);
#else
    return QStringLiteral("rtmp://127.0.0.1:11935");
#endif
}

QString MediaStandin::roomAppUrl() {
    return mediaHost() + QStringLiteral("/Production/");
}

QString MediaStandin::rtmptRoomAppUrl() {
    const QUrl u(mediaHost());
    return QStringLiteral("rtmpt://%1/Production/").arg(u.host());
}

QString MediaStandin::assetsUrl() {
    return mediaHost() + QStringLiteral("/assets/pellham");
}

MediaStandin::MediaStandin(Options options) {
    MediaServer::Options o;
    o.rooms = std::move(options.rooms);
    o.dataFolder = m_data.path();
    m_server = std::make_unique<MediaServer>(o);
    m_server->listen(QHostAddress::LocalHost, 0);
    {
        // The probe holds its port only until this block ends. It is opened while the server is
        // listening, so the system gives it another port than the server's.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_deadPort = probe.serverPort();
    }
    ServerScript& s = m_server->script();
    s.connectSeen = [this](ServerClient& c, const Value& command, const QList<Value>& args) {
        m_connects.append({c.id(), c.app(), command, args});
    };
    s.callSeen = [this](ServerClient& c, const QString& name, const QList<Value>& args) {
        m_calls.append({c.id(), c.app(), name, args});
    };
    // Without the resolver the app's own addresses are not mapped, and clients have to use
    // directRoomAppUrl().
    if (options.pointClients)
        m_resolver = std::make_unique<AddressResolver::Scope>(
            [this](const QString& host, quint16 port) { return resolve(host, port); });
    if (options.assets) {
        if (!MediaFiles::ffmpegAvailable()) {
            m_assetsError = QStringLiteral("ffmpeg is not installed");
        } else {
            const auto clips =
                MediaFiles::ensureAssetClip(MediaFiles::cacheFolder(), MediaFiles::kTestClip, &m_assetsError);
            for (auto it = clips.cbegin(); it != clips.cend(); ++it)
                m_server->addAssetFile(it.key(), it.value());
            m_assetsReady = !clips.isEmpty();
        }
    }
}

MediaStandin::~MediaStandin() {
    // The resolver's callback uses this object and its server, so it goes before the server
    // closes.
    m_resolver.reset();
    m_server->close();
    // Let the closing connections' last events run while the server still exists.
    runFor(20);
}

AddressResolver::Endpoint MediaStandin::resolve(const QString& host, quint16 port) const {
    const QUrl media(mediaHost());
    const bool ours =
        host == media.host() || host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
    if (!ours)
        return {host, port};
    if (port == quint16(media.port(1935)))
        return {QStringLiteral("127.0.0.1"), m_rtmpBlocked ? m_deadPort : m_server->port()};
    if (port == 80)
        return {QStringLiteral("127.0.0.1"), m_server->port()};
    return {host, port};
}

QList<MediaStandin::ReceivedCall> MediaStandin::callsNamed(const QString& name) const {
    QList<ReceivedCall> out;
    for (const ReceivedCall& c : m_calls)
        if (c.name == name)
            out.append(c);
    return out;
}

void MediaStandin::refuseConnects(const QString& description) {
    // Both refusals and acceptConnects() set this one hook, so the latest call wins. The
    // description is captured by value because the hook outlives this call.
    m_server->script().decideConnect = [description](ServerClient&, const QList<Value>&) {
        return std::optional<ConnectDecision>(
            ConnectDecision::reject(Value::object({{"Reason", description}}), description));
    };
}

void MediaStandin::refuseConnectsAsInvalidApp() {
    m_server->script().decideConnect = [](ServerClient&, const QList<Value>&) {
        return std::optional<ConnectDecision>(
            ConnectDecision::invalidApp(QStringLiteral("Refused by the test.")));
    };
}

void MediaStandin::acceptConnects() {
    m_server->script().decideConnect = nullptr;
}

void MediaStandin::blockRtmp(bool blocked) {
    // Read at each lookup, so connections already open are not affected.
    m_rtmpBlocked = blocked;
}

ServerClient* MediaStandin::clientOf(const QString& room, int memberId) {
    Room* r = m_server->room(room);
    Member* m = r ? r->memberById(memberId) : nullptr;
    return m ? m->client.data() : nullptr;
}

// The result says whether a connection was found; an unknown room, an unknown member or a member
// without a client gives false.
bool MediaStandin::dropMember(const QString& room, int memberId) {
    ServerClient* c = clientOf(room, memberId);
    if (c)
        c->disconnect();
    return c != nullptr;
}

void MediaStandin::dropAll() {
    for (ServerClient* c : m_server->rtmp().clients())
        c->disconnect();
}

bool MediaStandin::callMember(const QString& room, int memberId, const QString& name,
                              const QList<Value>& args) {
    ServerClient* c = clientOf(room, memberId);
    if (c)
        c->call(name, std::nullopt, args);
    return c != nullptr;
}

bool MediaStandin::runCommand(const QString& room, int memberId, const QString& type) {
    return callMember(room, memberId, QStringLiteral("RunCommand"), {Value::object({{"Type", type}})});
}

bool MediaStandin::sendBulk(const QString& room, int memberId, const QList<Value>& records) {
    return callMember(room, memberId, QStringLiteral("UpdateEventBulk"), {Value::array(records)});
}

Replica MediaStandin::expectedReplica(const QString& room, int memberId) {
    // The server's key frame goes through the same apply code as a client's records, so both sides
    // of a comparison are built alike. An unknown room gives an empty replica.
    Replica r;
    if (Room* found = m_server->room(room))
        r.applyBulk(Value::array(found->keyFrameFor(memberId)));
    return r;
}

} // namespace standin::media::testing
