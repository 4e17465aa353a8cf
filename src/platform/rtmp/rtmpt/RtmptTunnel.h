#pragma once

#include "HttpParser.h"

#include "platform/core/Timer.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace platform::rtmp {

// The client side of the HTTP tunnel: carries an RTMP byte stream in POST bodies to a server's
// /open, /send, /idle and /close, one request in flight at a time, polling as the server's interval
// byte says. Runs on one keep-alive TCP connection, reconnected if the server drops it between
// requests. Callbacks run on the event loop; every Qt entry is behind the catch point.
class RtmptTunnel : public QObject {
    Q_OBJECT
public:
    // Largest reply body accepted from the server.
    static constexpr qsizetype kMaxReplyBody = 16 * 1024 * 1024;
    // Outgoing bytes sent in one /send; more waits for the next request.
    static constexpr qsizetype kMaxSendBody = 1024 * 1024;
    // One unit of the interval byte, in ms.
    static constexpr int kIntervalUnitMs = 16;
    // A request with no reply for this long ends the tunnel.
    static constexpr int kRequestTimeoutMs = 30'000;

    explicit RtmptTunnel(QObject* parent = nullptr);
    ~RtmptTunnel() override;

    // Whether to begin with POST /fcs/ident2 (classic clients do; the reply is ignored).
    void setSendIdent(bool on) { m_sendIdent = on; }

    // `hostHeader` names the server as the address gave it; `address`/`port` are where to connect.
    void open(const QString& hostHeader, const QString& address, quint16 port);
    // Queues RTMP bytes for the server.
    void write(const QByteArray& bytes);
    // Sends /close (when open) and drops the connection. No callback runs afterwards.
    void close();

    bool isOpen() const { return m_state == State::Open; }
    const QString& sessionId() const { return m_sessionId; }
    quint8 lastInterval() const { return m_interval; }
    qint64 requestCount() const { return m_requests; }
    qint64 queuedBytes() const { return m_out.size(); }

    std::function<void()> onOpened;
    std::function<void(const QByteArray&)> onData;
    // The tunnel ended without close(): an HTTP error, an unknown session, a lost connection.
    std::function<void(const QString& error)> onFailed;
    // Once the tunnel is done: after the server answered /close, or it failed or timed out.
    std::function<void()> onFinished;
    bool isFinished() const { return m_state == State::Closed || m_state == State::Idle; }

private:
    enum class State { Idle, Ident, Opening, Open, Closing, Closed };

    void ensureSocket();
    void post(const QByteArray& path, const QByteArray& body);
    void flushRequest();
    void onReadable();
    void onReply(const HttpMessage& reply);
    void next(bool replyHadData);
    void fail(const QString& error);
    void dropSocket();

    State m_state = State::Idle;
    QString m_hostHeader;
    QString m_address;
    quint16 m_port = 0;
    bool m_sendIdent = false;
    QPointer<QTcpSocket> m_socket;
    std::unique_ptr<HttpParser> m_parser;
    QByteArray m_request; // the request in flight, kept to resend after a reconnect
    bool m_inFlight = false;
    bool m_requestWritten = false;
    QString m_sessionId;
    quint64 m_seq = 0;
    qint64 m_requests = 0;
    quint8 m_interval = 1;
    QByteArray m_out;
    Timer m_poll;
    Timer m_timeout;
};

} // namespace platform::rtmp
