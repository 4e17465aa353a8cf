/*
 * Declares the TCP variant of ClientTransport, driven by one state value and one socket.
 */
#pragma once

#include "platform/rtmp/ClientTransport.h"

#include <QPointer>
#include <QTcpSocket>

namespace platform::rtmp {

// rtmp:// over a plain TCP socket.
class TcpTransport : public ClientTransport {
    Q_OBJECT
public:
    explicit TcpTransport(QObject* parent = nullptr);
    ~TcpTransport() override;

    void open(const QString& host, quint16 port) override;
    void write(const QByteArray& bytes) override;
    void close() override;
    bool isOpen() const override { return m_state == State::Open; }
    QString kind() const override { return QStringLiteral("tcp"); }

private:
    // Idle accepts only open(), Opening queues writes, Open passes them on, and Done ignores
    // everything.
    enum class State { Idle, Opening, Open, Done };
    void handleConnected();
    void handleReadable();
    void handleDisconnected();
    void handleError(QAbstractSocket::SocketError error);
    void finish();

    State m_state = State::Idle;
    // Null before open() and after close(), which lets the socket go so it can finish on its own.
    QPointer<QTcpSocket> m_socket;
    QByteArray m_pending; // written before the socket connected
};

} // namespace platform::rtmp
