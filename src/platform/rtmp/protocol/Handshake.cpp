/*
 * Runs either side of the RTMP handshake as a state machine over buffered input, with no I/O of
 * its own. A client leaves Idle through start(), while a server waits for its peer from
 * construction on. feed() collects bytes until a whole packet is there, readPeer01() puts the
 * answer into the output buffer, and the peer's third packet ends the exchange. Bytes behind that
 * packet stay in the input buffer until takeRemainder() hands them over.
 */
#include "platform/rtmp/protocol/Handshake.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Bytes.h"

#include <QRandomGenerator>

namespace platform::rtmp {

Handshake::Handshake(Role role, std::function<quint32()> clock) : m_role(role), m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return quint32(Clock::instance().elapsed()); };
    if (m_role == Role::Server)
        m_state = State::WaitingPeer01;
}

QByteArray Handshake::makePacket1() const {
    QByteArray p;
    p.reserve(kPacketSize);
    bytes::putU32(p, m_clock());
    bytes::putU32(p, 0); // simple form
    p.resize(kPacketSize);
    auto* words = reinterpret_cast<quint32*>(p.data() + 8);
    // resize() leaves the added bytes unset, so this fill has to cover them all: 1536 - 8 = 1528
    // bytes, or 382 words.
    QRandomGenerator::global()->fillRange(words, (kPacketSize - 8) / 4);
    return p;
}

QByteArray Handshake::echo(const QByteArray& peer1, quint32 readTime) const {
    // The peer's time and random bytes come back unchanged; the second field says when we read them.
    QByteArray p = peer1;
    QByteArray readField;
    bytes::putU32(readField, readTime);
    p.replace(4, 4, readField);
    return p;
}

QByteArray Handshake::start() {
    // A second call returns nothing, so m_own1 stays the packet that was handed out first.
    if (m_role == Role::Server || m_state != State::Idle)
        return {};
    m_own1 = makePacket1();
    QByteArray out;
    out.append(kVersion);
    out.append(m_own1);
    m_state = State::WaitingPeer01;
    return out;
}

void Handshake::feed(QByteArrayView data) {
    if (m_state == State::Idle)
        throw IllegalOperationError(QStringLiteral("RTMP handshake fed before start()"));
    m_input.append(data.data(), data.size());
    if (m_state == State::WaitingPeer01 && m_input.size() >= 1 + kPacketSize)
        readPeer01();
    // Not an else branch: one feed() of 1537 + 1536 = 3073 bytes passes both steps and reaches
    // Done.
    if (m_state == State::WaitingPeer2 && m_input.size() >= kPacketSize) {
        // The peer's echo of our packet 1; not compared, since peers differ in what they put there.
        m_input.remove(0, kPacketSize);
        m_state = State::Done;
    }
}

void Handshake::readPeer01() {
    const auto version = quint8(m_input[0]);
    // 6, 8 and 9 ask for encrypted variants; a server answers 3 and the client goes on or gives up.
    const bool known =
        version == 3 || (m_role == Role::Server && (version == 6 || version == 8 || version == 9));
    if (!known)
        throw FormatError(QStringLiteral("RTMP handshake: unsupported version %1 in %2")
                              .arg(version)
                              .arg(m_role == Role::Server ? QStringLiteral("C0") : QStringLiteral("S0")));
    m_peerVersion = version;
    m_peer1 = m_input.mid(1, kPacketSize);
    m_input.remove(0, 1 + kPacketSize);
    m_peerDigest = bytes::u32(m_peer1.constData() + 4) != 0;
    const quint32 readTime = m_clock();
    if (m_role == Role::Server) {
        m_own1 = makePacket1();
        m_output.append(kVersion);
        m_output.append(m_own1);
    }
    // For a server this third packet lands behind the version byte and packet 1 appended above; a
    // client sends the echo alone.
    m_output.append(echo(m_peer1, readTime));
    m_state = State::WaitingPeer2;
}

QByteArray Handshake::takeOutput() {
    return std::exchange(m_output, QByteArray());
}

QByteArray Handshake::takeRemainder() {
    if (!isDone())
        return {};
    return std::exchange(m_input, QByteArray());
}

} // namespace platform::rtmp
