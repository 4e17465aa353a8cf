#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform::rtmp {

// The byte pipe under one server-side client session: a TCP socket for RTMP, a tunnel session for
// RTMPT. The session sets the callbacks; the link calls them from the event loop.
class ClientLink {
public:
    virtual ~ClientLink() = default;

    virtual void send(const QByteArray& bytes) = 0;
    // Bytes handed to send() that the peer has not taken yet: what a slow peer piles up.
    virtual qint64 queuedBytes() const = 0;
    // Ends the link; no callback runs afterwards.
    virtual void close() = 0;
    virtual QString peerAddress() const = 0;
    virtual bool isTunnel() const = 0;

    // Set by the session once the peer finished the RTMP handshake: links that never get this far
    // are the first to go when too many wait.
    bool established = false;

    std::function<void(const QByteArray&)> onData;
    // The peer went away (or the link failed). Not called for close().
    std::function<void()> onClosed;
    // The queue shrank (the peer took data): a paused sender may go on.
    std::function<void()> onDrained;
};

} // namespace platform::rtmp
