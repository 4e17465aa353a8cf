#pragma once

#include "platform/rtmp/server/ClientLink.h"

#include <QByteArray>
#include <QString>

namespace platform::rtmp {

// One tunnelled client on the server: what the RTMP session sends is queued here until the client's
// next send or idle request takes it, prefixed with the polling interval.
class RtmptServerSession : public ClientLink {
public:
    // Largest reply body: a big queue goes out over several polls so one reply stays small.
    static constexpr qsizetype kMaxReplyBytes = 256 * 1024;
    // Interval byte bounds and the empty replies in a row before it rises.
    static constexpr quint8 kMinInterval = 0x01;
    static constexpr quint8 kMaxInterval = 0x21;
    static constexpr int kEmptyRepliesBeforeSlowdown = 10;

    RtmptServerSession(QString id, QString peer) : m_id(std::move(id)), m_peer(std::move(peer)) {}

    const QString& id() const { return m_id; }
    // Feeds a /send body into the session and returns the reply body (interval byte + queued data).
    QByteArray handleSend(const QByteArray& body);
    // An /idle poll: the reply body.
    QByteArray handleIdle();
    // The client's /close: the session ends as if the peer went away.
    void handleClose();
    bool isClosed() const { return m_closed; }
    // Closed, or closed by the server side with nothing left to deliver: the next request gets 404.
    bool isFinished() const { return m_closed || (m_closing && m_queue.isEmpty()); }
    // Closed by the server side before the client finished its handshake: nothing it waits for
    // is worth keeping the session.
    bool isAbandoned() const { return m_closed || (m_closing && !established); }
    qint64 lastRequestAt() const { return m_lastRequestAt; }
    void touch();
    quint8 interval() const { return m_interval; }

    void send(const QByteArray& bytes) override;
    qint64 queuedBytes() const override { return m_queue.size(); }
    void close() override;
    QString peerAddress() const override { return m_peer; }
    bool isTunnel() const override { return true; }

private:
    QByteArray takeReply();

    QString m_id;
    QString m_peer;
    QByteArray m_queue;
    quint8 m_interval = kMinInterval;
    int m_emptyReplies = 0;
    qint64 m_lastRequestAt = 0;
    bool m_closed = false;
    bool m_closing = false;
};

} // namespace platform::rtmp
