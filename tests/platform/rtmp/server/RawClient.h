#pragma once

#include "support/Wait.h"

#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/protocol/ProtocolSession.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <deque>
#include <functional>
#include <optional>

namespace rtmptest {

using namespace platform;
using namespace platform::rtmp;

using testsupport::waitFor;

// A client made of the bare protocol layer, so tests see every message the server sends and can
// send anything, well-formed or not. Bytes go out through `out` (a socket, or a tunnel).
class RawClient : public QObject {
public:
    RawClient();
    ~RawClient() override;

    // Plain RTMP over TCP to 127.0.0.1:port.
    bool connectTcp(quint16 port);
    QTcpSocket* socket() const { return m_socket; }
    // Stops taking bytes from the socket: the peer's sends pile up in the kernel, then at the peer.
    void stopReading();
    // Takes bytes again, what piled up first.
    void resumeReading();
    // For other carriers: where outgoing bytes go, and where incoming ones are fed.
    std::function<void(const QByteArray&)> out;
    void feed(const QByteArray& bytes);

    void send(const Message& m);
    void sendRaw(const QByteArray& bytes);
    void command(const QString& name, double tid, const QList<amf::Value>& args = {}, quint32 streamId = 0,
                 bool amf3 = false, amf::Value commandObject = amf::Value::null());
    void data(quint32 streamId, const QString& handler, const QList<amf::Value>& args, quint32 ts = 0);
    void media(quint32 streamId, MessageType type, quint32 ts, const QByteArray& payload);

    // connect: returns the _result or _error.
    std::optional<Command> connectApp(const QString& app, const QList<amf::Value>& args = {},
                                      int objectEncoding = 0);
    // createStream: returns the stream id, or 0.
    quint32 createStream();

    // Takes the first received message matching `pred` (others stay queued).
    std::optional<Message> waitFor(const std::function<bool(const Message&)>& pred, int ms = 5000);
    std::optional<Command> waitCommand(const QString& name, int ms = 5000);
    // onStatus on a stream with the given code.
    bool waitStatus(quint32 streamId, const QString& code, int ms = 5000);
    bool waitClosed(int ms = 5000);
    bool closed() const { return m_closed; }

    // Answers the server's onBWCheck calls by itself.
    bool answerBandwidthChecks = true;
    std::deque<Message> inbox;
    ProtocolSession session{ProtocolSession::Role::Client};
    QString lastError;

private:
    void flushOut();

    QPointer<QTcpSocket> m_socket;
    bool m_closed = false;
};

} // namespace rtmptest
