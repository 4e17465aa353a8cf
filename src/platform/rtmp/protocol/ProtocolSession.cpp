/*
 * Joins the handshake, the chunk reader and writer and the acknowledgement count into one
 * connection end whose outgoing bytes gather in m_output. receive() drives the handshake first and
 * feeds the chunk reader after it; next() pulls messages out and lets handleControl() consume or
 * answer control messages on the way. send() queues until the handshake is done, then
 * flushQueued() writes the backlog in order. Acknowledgement windows and bandwidth limits take
 * effect only as next() reaches them, so it has to be drained after receive().
 */
#include "platform/rtmp/protocol/ProtocolSession.h"

#include "platform/core/Error.h"

namespace platform::rtmp {

ProtocolSession::ProtocolSession(Role role, std::function<quint32()> clock)
    : m_handshake(role, std::move(clock)) {}

void ProtocolSession::start() {
    m_output.append(m_handshake.start());
}

void ProtocolSession::receive(QByteArrayView data) {
    if (!m_handshake.isDone()) {
        // An empty own packet means start() was not called; the handshake would throw if it were
        // fed in that state.
        if (role() == Role::Client && m_handshake.ownPacket1().isEmpty())
            start();
        m_handshake.feed(data);
        m_output.append(m_handshake.takeOutput());
        if (!m_handshake.isDone())
            return;
        const QByteArray rest = m_handshake.takeRemainder();
        // The final handshake bytes were appended to m_output above, so the queued messages follow
        // them on the wire.
        flushQueued();
        if (rest.isEmpty())
            return;
        // Only the length of this view is used below, as `rest` ends with this block. A server
        // given 3100 bytes at once counts 3100 - 3073 = 27 here.
        data = rest;
        m_reader.feed(rest);
    } else {
        m_reader.feed(data);
    }
    if (m_acks.received(quint64(data.size()))) {
        write(control::acknowledgement(m_acks.sequenceNumber()));
        m_acks.acknowledged();
    }
}

std::optional<Message> ProtocolSession::next() {
    while (auto m = m_reader.next()) {
        if (!handleControl(*m))
            return m;
    }
    return std::nullopt;
}

bool ProtocolSession::handleControl(const Message& m) {
    switch (m.messageType()) {
    case MessageType::SetChunkSize:
    case MessageType::Abort:
        return true; // already applied by the reader
    case MessageType::Acknowledgement:
        m_peerAcknowledged = control::readU32(m);
        return true;
    case MessageType::WindowAckSize:
        m_acks.setWindow(control::readU32(m));
        return true;
    case MessageType::SetPeerBandwidth: {
        const auto bw = control::readPeerBandwidth(m);
        // The first limit stands as given; later ones follow the soft/dynamic rules.
        std::optional<quint32> effective;
        // Example: Hard 5000 is taken, Soft 8000 then gives min(8000, 5000) = 5000 and stores
        // Soft, and a following Dynamic is ignored. A Dynamic after Hard counts as Hard. Testing
        // for a missing limit first also ensures that the last branch has one to dereference.
        if (!m_peerBandwidthLimit || bw.limit == BandwidthLimit::Hard)
            effective = bw.window;
        else if (bw.limit == BandwidthLimit::Soft)
            effective = qMin(bw.window, m_peerBandwidth);
        else if (*m_peerBandwidthLimit == BandwidthLimit::Hard)
            effective = bw.window;
        if (effective) {
            m_peerBandwidth = *effective;
            m_peerBandwidthLimit = bw.limit == BandwidthLimit::Dynamic ? BandwidthLimit::Hard : bw.limit;
            // An empty m_sentWindow compares as different, so a first limit is answered even if
            // its window is 0.
            if (m_sentWindow != m_peerBandwidth)
                sendWindowAckSize(m_peerBandwidth);
        }
        return true;
    }
    case MessageType::UserControl: {
        const auto e = UserControlEvent::parse(m.payload);
        if (e.is(UserControlType::PingRequest))
            send(control::userControl(UserControlEvent::pingResponse(e.value)));
        return false;
    }
    default:
        return false;
    }
}

void ProtocolSession::send(const Message& m) {
    if (!m_handshake.isDone()) {
        m_queued.append(m);
        return;
    }
    write(m);
}

void ProtocolSession::write(const Message& m) {
    // The difference in buffer size includes the chunk headers; handshake bytes bypass this method
    // and are not counted.
    const auto before = m_output.size();
    m_writer.write(m_output, m);
    m_bytesSent += quint64(m_output.size() - before);
}

void ProtocolSession::flushQueued() {
    const auto queued = std::exchange(m_queued, {});
    for (const Message& m : queued) {
        write(m);
        // The size message and those queued before it still go out at the old size; only later
        // ones use the new one.
        if (m.is(MessageType::SetChunkSize))
            m_writer.setChunkSize(control::readU32(m));
    }
}

void ProtocolSession::setOutgoingChunkSize(quint32 size) {
    ChunkWriter().setChunkSize(size); // validates before anything is sent
    const Message m = control::setChunkSize(size);
    if (!m_handshake.isDone()) {
        m_queued.append(m); // the size changes when the message goes out
        return;
    }
    write(m);
    m_writer.setChunkSize(size);
}

void ProtocolSession::sendWindowAckSize(quint32 window) {
    m_sentWindow = window;
    send(control::windowAckSize(window));
}

void ProtocolSession::sendPeerBandwidth(quint32 window, BandwidthLimit limit) {
    send(control::setPeerBandwidth(window, limit));
}

} // namespace platform::rtmp
