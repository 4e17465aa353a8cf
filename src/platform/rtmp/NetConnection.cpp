#include "platform/rtmp/NetConnection.h"

#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/rtmp/TcpTransport.h"
#include "platform/rtmp/protocol/ProtocolSession.h"
#include "platform/rtmp/rtmpt/RtmptTransport.h"

#include <QUrl>

namespace platform::rtmp {

using amf::Value;

namespace {

constexpr double kConnectTid = 1;

quint16 defaultPort(const QString& scheme) {
    if (scheme == QLatin1StringView("rtmpt"))
        return 80;
    if (scheme == QLatin1StringView("rtmps") || scheme == QLatin1StringView("rtmpts"))
        return 443;
    return 1935;
}

Value callFailed(const QString& description) {
    return statusObject(QStringLiteral("error"), status::CallFailed, description);
}

} // namespace

ClientTransport* NetConnection::defaultTransport(const QString& scheme) {
    if (scheme == QLatin1StringView("rtmp"))
        return new TcpTransport;
    if (scheme == QLatin1StringView("rtmpt"))
        return new RtmptTransport;
    return nullptr;
}

NetConnection::NetConnection(QObject* parent)
    : QObject(parent), m_connectTimer(0, true), m_lateReports(0, true) {
    m_connectTimer.onTimeout([this] { onConnectTimeout(); });
    m_lateReports.onTimeout([this] { flushLateReports(); });
    m_callSweep.setSingleShot(true);
    m_callSweep.onTimeout([this] { sweepCalls(); });
}

NetConnection::~NetConnection() {
    // Owners that destroy a connection expect no more reports from it.
    m_lateQueue.clear();
    dropLink();
    closeStreamsAndSharedObjects();
}

void NetConnection::closeStreamsAndSharedObjects() {
    for (const auto& s : std::as_const(m_streams))
        if (s)
            s->connectionClosed();
    for (const auto& so : std::as_const(m_sharedObjects))
        if (so)
            so->connectionClosed();
}

void NetConnection::setObjectEncoding(int encoding) {
    if (encoding != 0 && encoding != 3)
        throw ArgumentError(QStringLiteral("Invalid object encoding %1").arg(encoding));
    if (m_state == State::Connecting || m_state == State::Connected)
        throw IllegalOperationError(QStringLiteral("Object encoding cannot be changed while connected"));
    m_requestedEncoding = ObjectEncoding(encoding);
    writeProperty(this, m_encoding, ObjectEncoding(encoding), "objectEncoding",
                  &NetConnection::objectEncodingChanged);
}

QString NetConnection::transportKind() const {
    return m_transport ? m_transport->kind() : QString();
}

void NetConnection::setConnected(bool v) {
    writeProperty(this, m_connected, v, "connected", &NetConnection::connectedChanged);
}

void NetConnection::report(Value info) {
    NetStatusEvent e(std::move(info));
    dispatchEvent(e);
}

void NetConnection::reportLater(Value info) {
    m_lateQueue.append(std::move(info));
    m_lateReports.start();
}

void NetConnection::flushLateReports() {
    m_lateReports.stop();
    QPointer<NetConnection> self(this);
    while (self && !m_lateQueue.isEmpty())
        report(m_lateQueue.takeFirst());
}

// --- connecting -------------------------------------------------------------------------------

void NetConnection::connect(const QString& url, const QList<Value>& args) {
    if (m_state != State::Disconnected)
        close();
    // The last attempt's reports come before anything of the new one.
    QPointer<NetConnection> self(this);
    flushLateReports();
    if (!self)
        return;
    startAttempt(url, args);
}

void NetConnection::startAttempt(const QString& url, const QList<Value>& args) {
    writeProperty(this, m_uri, url, "uri", &NetConnection::uriChanged);
    m_encoding = m_requestedEncoding;
    if (url.isNull() || url == QLatin1StringView("null")) {
        m_state = State::Local;
        setConnected(true);
        report(statusObject(QStringLiteral("status"), status::ConnectSuccess,
                            QStringLiteral("Connection succeeded.")));
        return;
    }

    m_state = State::Connecting;
    const QUrl u(url);
    const QString scheme = u.scheme().toLower();
    ClientTransport* transport =
        u.isValid() && !u.host().isEmpty()
            ? (m_transportFactory ? m_transportFactory(scheme) : defaultTransport(scheme))
            : nullptr;
    if (!transport) {
        // Reported from the event loop like every other failure, after connect() has returned.
        m_state = State::Disconnected;
        reportLater(statusObject(QStringLiteral("error"), status::ConnectFailed,
                                 QStringLiteral("Cannot connect to %1: unsupported address").arg(url)));
        return;
    }

    QString app = u.path(QUrl::FullyEncoded);
    if (app.startsWith(QLatin1Char('/')))
        app.remove(0, 1);
    if (u.hasQuery())
        app += QLatin1Char('?') + u.query(QUrl::FullyEncoded);
    Command connect{QStringLiteral("connect"), kConnectTid, connectCommandObject(app, url), args};

    m_transport = transport;
    m_transport->setParent(this);
    m_session = std::make_unique<ProtocolSession>(ProtocolSession::Role::Client);
    const quint64 generation = ++m_linkGeneration;
    m_session->start();
    m_session->send(encodeConnect(connect, m_requestedEncoding));
    m_transport->onOpened = [this, generation] {
        if (generation == m_linkGeneration)
            onTransportOpened();
    };
    m_transport->onData = [this, generation](const QByteArray& b) {
        if (generation == m_linkGeneration)
            onTransportData(b);
    };
    m_transport->onClosed = [this, generation] {
        if (generation == m_linkGeneration)
            onTransportLost(QStringLiteral("The server closed the connection."));
    };
    m_transport->onError = [this, generation](const QString& error) {
        if (generation == m_linkGeneration)
            onTransportLost(error);
    };
    m_connectTimer.start(m_connectTimeoutMs);
    m_transport->open(u.host(), quint16(u.port(defaultPort(scheme))));
}

Value NetConnection::connectCommandObject(const QString& app, const QString& tcUrl) const {
    Value o = Value::object({{QStringLiteral("app"), app}, {QStringLiteral("flashVer"), m_flashVer}});
    if (!m_swfUrl.isEmpty())
        o.set(QStringLiteral("swfUrl"), m_swfUrl);
    o.set(QStringLiteral("tcUrl"), tcUrl);
    o.set(QStringLiteral("fpad"), false);
    o.set(QStringLiteral("capabilities"), kCapabilities);
    o.set(QStringLiteral("audioCodecs"), kAudioCodecs);
    o.set(QStringLiteral("videoCodecs"), kVideoCodecs);
    o.set(QStringLiteral("videoFunction"), 1.0);
    if (!m_pageUrl.isEmpty())
        o.set(QStringLiteral("pageUrl"), m_pageUrl);
    o.set(QStringLiteral("objectEncoding"), double(int(m_requestedEncoding)));
    return o;
}

void NetConnection::onTransportOpened() {
    flush();
}

void NetConnection::onConnectTimeout() {
    if (m_state != State::Connecting)
        return;
    qCInfo(lcRtmp) << "connect to" << m_uri << "timed out";
    endConnection(status::ConnectFailed, QStringLiteral("The connection attempt timed out."));
}

void NetConnection::onTransportLost(const QString& why) {
    if (m_state == State::Connecting)
        endConnection(status::ConnectFailed, why);
    else if (m_state == State::Connected)
        endConnection(status::ConnectClosed, why);
}

// Ends the connection from the network's side: Failed before the connect reply, Closed after.
void NetConnection::endConnection(const QString& code, const QString& description) {
    dropLink();
    m_state = State::Disconnected;
    QPointer<NetConnection> self(this);
    setConnected(false);
    if (!self)
        return;
    failCalls(QStringLiteral("The connection closed before the call was answered."));
    if (!self)
        return;
    closeStreamsAndSharedObjects();
    if (!self)
        return;
    const bool closed = code == status::ConnectClosed;
    report(statusObject(closed ? QStringLiteral("status") : QStringLiteral("error"), code, description));
}

void NetConnection::close() {
    switch (m_state) {
    case State::Disconnected:
        return;
    case State::Local:
        m_state = State::Disconnected;
        setConnected(false);
        break;
    case State::Connecting:
    case State::Connected:
        if (m_session && m_transport) {
            flush(); // what was already sent still goes out before the socket closes
        }
        dropLink();
        m_state = State::Disconnected;
        setConnected(false);
        closeStreamsAndSharedObjects();
        break;
    }
    // Responders and the Closed report hear of it from the event loop, as classic clients do.
    auto calls = std::exchange(m_calls, {});
    m_queuedCalls.clear();
    m_callSweep.stop();
    QPointer<NetConnection> self(this);
    for (auto& [tid, call] : calls) {
        if (call.responder.onStatus)
            Timer::singleShot(0, this, [f = call.responder.onStatus] {
                f(callFailed(QStringLiteral("The connection was closed before the call was answered.")));
            });
    }
    reportLater(
        statusObject(QStringLiteral("status"), status::ConnectClosed, QStringLiteral("Connection closed.")));
}

void NetConnection::dropLink() {
    ++m_linkGeneration;
    m_connectTimer.stop();
    if (m_transport) {
        ClientTransport* t = std::exchange(m_transport, nullptr);
        t->clearCallbacks();
        t->close();
        t->deleteLater(); // we may be inside one of its callbacks
    }
    m_session.reset();
}

void NetConnection::flush() {
    if (m_session && m_transport && m_session->hasOutput())
        m_transport->write(m_session->takeOutput());
}

} // namespace platform::rtmp
