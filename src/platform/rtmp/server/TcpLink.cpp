/*
 * Carries an RTMP client's bytes between a QTcpSocket and the link's callbacks. The owner sets the
 * callbacks, then calls start(), which hands over the bytes read before the link existed. After
 * close() the callbacks are gone, and the socket, no longer held by the link, is deleted once its
 * output is flushed or the time limit passes.
 */
#include "TcpLink.h"

#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"

namespace platform::rtmp {

TcpLink::TcpLink(QTcpSocket* socket, QByteArray initial) : m_socket(socket), m_initial(std::move(initial)) {
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_connections << QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] {
        guarded("rtmp server socket read", [&] {
            if (m_socket && onData)
                onData(m_socket->readAll());
        });
    });
    m_connections << QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64) {
        guarded("rtmp server socket written", [&] {
            if (onDrained)
                onDrained();
        });
    });
    m_connections << QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] {
        guarded("rtmp server socket closed", [&] {
            if (onClosed) {
                // Runs at most once, and from a copy, as the callback may call close(), which
                // clears the member.
                auto cb = onClosed;
                onClosed = nullptr;
                cb();
            }
        });
    });
}

TcpLink::~TcpLink() {
    close();
}

void TcpLink::start() {
    if (!m_initial.isEmpty() && onData) {
        // Taken out first so a second start() can't deliver them again. They are older than
        // anything still in the socket, so they go first.
        const QByteArray bytes = std::exchange(m_initial, {});
        onData(bytes);
    }
    // Bytes that came between the peek and now.
    if (m_socket && m_socket->bytesAvailable() > 0 && onData)
        onData(m_socket->readAll());
}

void TcpLink::send(const QByteArray& bytes) {
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(bytes);
}

qint64 TcpLink::queuedBytes() const {
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void TcpLink::close() {
    // Signals are cut first: disconnectFromHost() can emit disconnected at once, which would
    // otherwise report this close through onClosed.
    for (const auto& c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
    onData = nullptr;
    onClosed = nullptr;
    onDrained = nullptr;
    if (m_socket) {
        QTcpSocket* socket = m_socket;
        m_socket = nullptr;
        socket->disconnectFromHost(); // flushes what is queued (a rejection's _error), then closes
        // With nothing left to write the socket may be unconnected already; waiting for
        // disconnected would then leak it.
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            socket->deleteLater();
        } else {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // A peer that never reads would keep the flush, and the socket, forever.
            Timer::singleShot(kCloseFlushMs, socket, [socket] { socket->abort(); });
        }
    }
}

QString TcpLink::peerAddress() const {
    return m_socket ? m_socket->peerAddress().toString() + ':' + QString::number(m_socket->peerPort())
                    : QString();
}

} // namespace platform::rtmp
