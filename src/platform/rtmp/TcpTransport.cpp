/*
 * Carries bytes over one QTcpSocket and reports through the onOpened, onData, onClosed and onError
 * callbacks. The state moves from Idle to Opening, Open and Done and does not go back, so one
 * instance serves one connection. Socket signals enter through guarded() into the handlers, which
 * check the state first. Both ways of ending, a close by the peer and an error, go through
 * finish() and then make at most one final callback.
 */
#include "platform/rtmp/TcpTransport.h"

#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/AddressResolver.h"

namespace platform::rtmp {

TcpTransport::TcpTransport(QObject* parent) : ClientTransport(parent) {}

TcpTransport::~TcpTransport() {
    clearCallbacks();
    close();
}

void TcpTransport::open(const QString& host, quint16 port) {
    if (m_state != State::Idle)
        return;
    m_state = State::Opening;
    const auto to = AddressResolver::resolve(host, port);
    m_socket = new QTcpSocket(this);
    QObject::connect(m_socket, &QTcpSocket::connected, this,
                     [this] { guarded("TcpTransport connected", [&] { handleConnected(); }); });
    QObject::connect(m_socket, &QTcpSocket::readyRead, this,
                     [this] { guarded("TcpTransport readyRead", [&] { handleReadable(); }); });
    QObject::connect(m_socket, &QTcpSocket::disconnected, this,
                     [this] { guarded("TcpTransport disconnected", [&] { handleDisconnected(); }); });
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        guarded("TcpTransport error", [&] { handleError(e); });
    });
    m_socket->connectToHost(to.host, to.port);
}

void TcpTransport::write(const QByteArray& bytes) {
    if (bytes.isEmpty() || m_state == State::Done || m_state == State::Idle)
        return;
    // The socket is not connected yet, so the bytes wait for handleConnected.
    if (m_state == State::Opening)
        m_pending.append(bytes);
    else
        m_socket->write(bytes);
}

void TcpTransport::close() {
    if (m_state == State::Done)
        return;
    m_state = State::Done;
    if (QTcpSocket* s = m_socket) {
        // Cut off first, so that signals raised by the shutdown below do not come back into the
        // handlers.
        s->disconnect(this);
        // Written bytes still go out; the socket frees itself once done.
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // Without a parent the socket outlives this transport and can finish sending.
        s->setParent(nullptr);
        if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() > 0)
            s->disconnectFromHost();
        else
            s->abort();
        // A socket that never connected emits no disconnected signal, so it is released here. A
        // second deleteLater does no harm.
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
    }
    m_socket = nullptr;
}

void TcpTransport::handleConnected() {
    if (m_state != State::Opening)
        return;
    m_state = State::Open;
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Sent before onOpened, so bytes written early stay ahead of what the callback writes.
    if (!m_pending.isEmpty())
        m_socket->write(std::exchange(m_pending, QByteArray()));
    if (onOpened)
        onOpened();
}

void TcpTransport::handleReadable() {
    if (m_state != State::Open)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (!bytes.isEmpty() && onData)
        onData(bytes); // may close or destroy us: nothing follows
}

void TcpTransport::handleDisconnected() {
    if (m_state != State::Open)
        return;
    // Bytes that came with the close are still delivered first.
    if (m_socket && m_socket->bytesAvailable() > 0) {
        // onData may delete or close the transport; both are checked before going on.
        QPointer<TcpTransport> self(this);
        handleReadable();
        if (!self || m_state != State::Open)
            return;
    }
    // Copied first because finish() clears the callbacks. Nothing touches members after the call,
    // as it may destroy this object.
    auto cb = onClosed;
    finish();
    if (cb)
        cb();
}

void TcpTransport::handleError(QAbstractSocket::SocketError error) {
    if (m_state == State::Done || m_state == State::Idle)
        return;
    // A peer closing an open connection is a normal end and leads to onClosed. The same error
    // while still opening is a failed connect and goes to onError.
    if (m_state == State::Open && error == QAbstractSocket::RemoteHostClosedError) {
        handleDisconnected();
        return;
    }
    const QString text =
        m_socket ? m_socket->errorString() : QStringLiteral("socket error %1").arg(int(error));
    auto cb = onError;
    finish();
    if (cb)
        cb(text);
}

void TcpTransport::finish() {
    clearCallbacks();
    close();
}

} // namespace platform::rtmp
