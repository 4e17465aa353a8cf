#include "RtmptTransport.h"

#include "platform/rtmp/AddressResolver.h"

namespace platform::rtmp {

RtmptTransport::RtmptTransport(QObject* parent) : ClientTransport(parent) {}

RtmptTransport::~RtmptTransport() {
    clearCallbacks();
    close();
}

void RtmptTransport::open(const QString& host, quint16 port) {
    if (m_tunnel || m_done)
        return;
    const auto to = AddressResolver::resolve(host, port);
    m_tunnel = new RtmptTunnel(this);
    m_tunnel->onOpened = [this] {
        m_opened = true;
        if (onOpened)
            onOpened();
    };
    m_tunnel->onData = [this](const QByteArray& bytes) {
        if (onData)
            onData(bytes);
    };
    m_tunnel->onFailed = [this](const QString& error) {
        m_done = true;
        // The server ending the session of an open tunnel is its way of closing the connection.
        const bool peerClosed = m_opened && error.contains(QLatin1String("closed by the server"));
        auto closed = onClosed;
        auto failed = onError;
        clearCallbacks();
        if (peerClosed && closed)
            closed();
        else if (!peerClosed && failed)
            failed(error);
    };
    const QString hostHeader = port == 80 ? host : host + ':' + QString::number(port);
    m_tunnel->open(hostHeader, to.host, to.port);
}

void RtmptTransport::write(const QByteArray& bytes) {
    if (m_tunnel && !m_done && !bytes.isEmpty())
        m_tunnel->write(bytes); // queued until the tunnel is open
}

void RtmptTransport::close() {
    m_done = true;
    if (RtmptTunnel* t = m_tunnel) {
        m_tunnel = nullptr;
        t->close();
        // The tunnel lives on until the server has answered /close (or it fails), so the server
        // learns at once that the client left instead of waiting for its idle time-out.
        if (t->isFinished())
            t->deleteLater();
        else {
            t->setParent(nullptr); // outlives this transport
            t->onFinished = [t] { t->deleteLater(); };
        }
    }
}

} // namespace platform::rtmp
