#pragma once

#include "platform/rtmp/protocol/ChunkReader.h"
#include "platform/rtmp/protocol/ChunkWriter.h"
#include "platform/rtmp/protocol/ControlMessages.h"
#include "platform/rtmp/protocol/Handshake.h"

#include <QList>
#include <optional>

namespace platform::rtmp {

// One end of an RTMP connection without the socket: handshake, chunk reader and writer and the
// protocol control traffic that needs no decision from the owner. Pull-style, so no callback can
// re-enter it:
//
//   ProtocolSession s(ProtocolSession::Role::Client);
//   s.start();                              // client: queues C0 C1
//   s.send(connectMessage);                 // queued until the handshake is over
//   socket.write(s.takeOutput());
//   ...on readyRead:
//   s.receive(bytes);                       // throws FormatError on hostile input
//   while (auto m = s.next()) handle(*m);   // throws FormatError too
//   socket.write(s.takeOutput());
//
// Handled here and not returned: Set Chunk Size and Abort (by the reader), Window Ack Size (sets
// the acknowledgement window), Acknowledgement (recorded as peerAcknowledged()), Set Peer Bandwidth
// (answered with Window Ack Size when that differs from the last one sent). Ping Request is answered
// with Ping Response and still returned, as are all other user control events (message type 4;
// decode with UserControlEvent::parse). Acknowledgements go out whenever the bytes read since the
// last one reach the peer's window.
class ProtocolSession {
public:
    using Role = Handshake::Role;

    explicit ProtocolSession(Role role, std::function<quint32()> clock = {});

    Role role() const { return m_handshake.role(); }
    void start();
    void receive(QByteArrayView data);
    std::optional<Message> next();
    QByteArray takeOutput() { return std::exchange(m_output, QByteArray()); }
    bool hasOutput() const { return !m_output.isEmpty(); }
    bool isEstablished() const { return m_handshake.isDone(); }
    const Handshake& handshake() const { return m_handshake; }

    // Chunks a message for sending (queued until the handshake is over).
    void send(const Message& m);
    void sendUserControl(const UserControlEvent& e) { send(control::userControl(e)); }
    // Sends Set Chunk Size, then chunks later messages at that size.
    void setOutgoingChunkSize(quint32 size);
    // Asks the peer to acknowledge every `window` bytes it reads.
    void sendWindowAckSize(quint32 window);
    void sendPeerBandwidth(quint32 window, BandwidthLimit limit);

    quint32 incomingChunkSize() const { return m_reader.chunkSize(); }
    quint32 outgoingChunkSize() const { return m_writer.chunkSize(); }
    quint32 incomingWindow() const { return m_acks.window(); } // from the peer's Window Ack Size
    quint32 peerBandwidth() const { return m_peerBandwidth; }  // from the peer's Set Peer Bandwidth
    quint32 peerAcknowledged() const { return m_peerAcknowledged; }
    quint64 bytesReceived() const { return m_acks.total(); } // after the handshake
    quint64 bytesSent() const { return m_bytesSent; }
    // Payload bytes of messages begun but not finished (what a peer that never finishes holds).
    qint64 pendingPayloadBytes() const { return m_reader.pendingPayloadBytes(); }

private:
    void flushQueued();
    void write(const Message& m);
    bool handleControl(const Message& m);

    Handshake m_handshake;
    ChunkReader m_reader;
    ChunkWriter m_writer;
    AckCounter m_acks;
    QByteArray m_output;
    QList<Message> m_queued;
    quint64 m_bytesSent = 0;
    quint32 m_peerAcknowledged = 0;
    quint32 m_peerBandwidth = 0;
    std::optional<BandwidthLimit> m_peerBandwidthLimit;
    std::optional<quint32> m_sentWindow;
};

} // namespace platform::rtmp
