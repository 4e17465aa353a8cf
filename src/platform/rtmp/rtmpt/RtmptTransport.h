#pragma once

#include "RtmptTunnel.h"

#include "platform/rtmp/ClientTransport.h"

#include <QPointer>

namespace platform::rtmp {

// rtmpt:// for NetConnection: the RTMP byte stream through the HTTP tunnel. (host, port) go through
// AddressResolver, so the scheme's port 80 can land on a test server's port.
class RtmptTransport : public ClientTransport {
    Q_OBJECT
public:
    explicit RtmptTransport(QObject* parent = nullptr);
    ~RtmptTransport() override;

    void open(const QString& host, quint16 port) override;
    void write(const QByteArray& bytes) override;
    void close() override;
    bool isOpen() const override { return m_tunnel && m_tunnel->isOpen(); }
    QString kind() const override { return QStringLiteral("rtmpt"); }

    RtmptTunnel* tunnel() const { return m_tunnel; }

private:
    QPointer<RtmptTunnel> m_tunnel;
    bool m_opened = false;
    bool m_done = false;
};

} // namespace platform::rtmp
