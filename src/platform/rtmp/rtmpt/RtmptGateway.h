#pragma once

#include "HttpMessage.h"
#include "RtmptServerSession.h"

#include "platform/core/Timer.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

class QTcpSocket;

namespace platform::rtmp {

// The HTTP side of the tunnel on the server: answers /fcs/ident2, /open/1, /send, /idle and /close
// on any number of keep-alive HTTP connections, and keeps the tunnel sessions they name. A new
// session is handed to onSession, which attaches an RTMP session to it.
class RtmptGateway : public QObject {
    Q_OBJECT
public:
    // A request body larger than this is refused (the largest RTMP message plus chunk headers).
    static constexpr qsizetype kMaxRequestBody = 5 * 1024 * 1024;
    static constexpr int kMaxSessions = 1000;
    // A session that sees no request for this long is dropped (the client is gone).
    static constexpr int kSessionTimeoutMs = 30'000;
    // An HTTP connection without a request for this long is closed.
    static constexpr int kConnectionIdleMs = 60'000;
    // A request begun must be complete within this time (a slow sender holds a descriptor).
    static constexpr int kRequestTimeoutMs = 10'000;

    explicit RtmptGateway(QObject* parent = nullptr);
    ~RtmptGateway() override;

    std::function<void(std::shared_ptr<RtmptServerSession>)> onSession;

    // Serves HTTP on `socket` (ownership taken); `initial` holds bytes already read from it.
    void adopt(QTcpSocket* socket, QByteArray initial);
    // The reply to one request (public so tests can drive it without sockets).
    QByteArray handle(const HttpMessage& request, const QString& peer);

    int sessionCount() const { return int(m_sessions.size()); }
    void closeAll();

private:
    void sweep();
    void dropAbandoned();
    QString newSessionId() const;

    QHash<QString, std::shared_ptr<RtmptServerSession>> m_sessions;
    Timer m_sweep;
};

} // namespace platform::rtmp
