#include "RtmptServerSession.h"

#include "platform/core/Clock.h"

namespace platform::rtmp {

void RtmptServerSession::touch() {
    m_lastRequestAt = Clock::instance().elapsed();
}

QByteArray RtmptServerSession::takeReply() {
    touch();
    QByteArray reply;
    const qsizetype n = qMin(m_queue.size(), kMaxReplyBytes);
    if (n > 0) {
        m_interval = kMinInterval;
        m_emptyReplies = 0;
    } else if (++m_emptyReplies > kEmptyRepliesBeforeSlowdown) {
        m_interval = quint8(qMin<int>(m_interval * 2, kMaxInterval));
    }
    reply.reserve(1 + n);
    reply.append(char(m_interval));
    reply.append(m_queue.constData(), n);
    m_queue.remove(0, n);
    if (n > 0 && onDrained)
        onDrained();
    return reply;
}

QByteArray RtmptServerSession::handleSend(const QByteArray& body) {
    // Data from the client counts as activity: answer quickly from now on.
    m_emptyReplies = 0;
    m_interval = kMinInterval;
    if (onData && !body.isEmpty())
        onData(body);
    if (m_closed)
        return QByteArray(1, char(m_interval));
    return takeReply();
}

QByteArray RtmptServerSession::handleIdle() {
    return takeReply();
}

void RtmptServerSession::handleClose() {
    if (m_closed)
        return;
    m_closed = true;
    m_queue.clear();
    if (onClosed) {
        auto cb = std::move(onClosed);
        onClosed = nullptr;
        cb();
    }
}

void RtmptServerSession::send(const QByteArray& bytes) {
    if (!m_closed)
        m_queue.append(bytes);
}

void RtmptServerSession::close() {
    // The RTMP side is done (a rejection, a kick). Whatever is queued still goes out on the next
    // polls, so the client reads the _error before the session answers 404.
    m_closing = true;
    onData = nullptr;
    onClosed = nullptr;
    onDrained = nullptr;
}

} // namespace platform::rtmp
