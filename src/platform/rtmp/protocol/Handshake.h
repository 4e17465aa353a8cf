#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace platform::rtmp {

// The RTMP handshake as a push state machine, for either role.
//
//   Handshake hs(Handshake::Role::Client);
//   send(hs.start());                        // C0 C1 (the server role sends nothing first)
//   hs.feed(bytes); send(hs.takeOutput());   // as bytes arrive; throws FormatError
//   if (hs.isDone()) chunkReader.feed(hs.takeRemainder());
//
// We send the simple form (version field 0, echoes). A peer's digest form (non-zero version field,
// HMAC hidden in the random bytes) is accepted without verification: its packets are echoed the
// same way, which every known peer accepts, and a C2/S2 that is not an exact echo is not rejected.
class Handshake {
public:
    enum class Role { Client, Server };
    static constexpr int kPacketSize = 1536;
    static constexpr char kVersion = 3;

    // `clock` gives the time fields (ms); by default the platform clock's elapsed time.
    explicit Handshake(Role role, std::function<quint32()> clock = {});

    Role role() const { return m_role; }
    // Client: C0 + C1. Server: nothing (it answers the client's C0 C1).
    QByteArray start();
    void feed(QByteArrayView data);
    QByteArray takeOutput();
    // The peer's third packet has been read: chunk data may flow both ways.
    bool isDone() const { return m_state == State::Done; }
    // Bytes received after the handshake; they belong to the chunk stream.
    QByteArray takeRemainder();

    quint8 peerVersion() const { return m_peerVersion; }
    // The peer's C1/S1 carried a non-zero version field, i.e. the digest form.
    bool peerUsedDigestForm() const { return m_peerDigest; }
    QByteArray ownPacket1() const { return m_own1; }
    QByteArray peerPacket1() const { return m_peer1; }

private:
    enum class State { Idle, WaitingPeer01, WaitingPeer2, Done };
    QByteArray makePacket1() const;
    QByteArray echo(const QByteArray& peer1, quint32 readTime) const;
    void readPeer01();

    Role m_role;
    std::function<quint32()> m_clock;
    State m_state = State::Idle;
    QByteArray m_input;
    QByteArray m_output;
    QByteArray m_own1;
    QByteArray m_peer1;
    quint8 m_peerVersion = 0;
    bool m_peerDigest = false;
};

} // namespace platform::rtmp
