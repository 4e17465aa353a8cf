#pragma once

#include "ClientLink.h"

#include <QPointer>
#include <QTcpSocket>

namespace platform::rtmp {

// A plain RTMP client on a TCP socket. Takes ownership of the socket.
class TcpLink : public ClientLink {
public:
    static constexpr int kCloseFlushMs = 5000;

    // `initial` holds bytes already read from the socket (the server peeks at the first byte).
    TcpLink(QTcpSocket* socket, QByteArray initial);
    ~TcpLink() override;

    void send(const QByteArray& bytes) override;
    qint64 queuedBytes() const override;
    void close() override;
    QString peerAddress() const override;
    bool isTunnel() const override { return false; }

    // Delivers the bytes that came with the socket (call once the callbacks are set).
    void start();

private:
    QPointer<QTcpSocket> m_socket;
    QByteArray m_initial;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace platform::rtmp
