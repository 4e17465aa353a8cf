#pragma once

// Scripted hostile peers on loopback: raw RTMP and RTMPT clients that stop halfway, and a way to
// run the process out of file descriptors for a moment.

#include "platform/amf/Value.h"
#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/protocol/ProtocolSession.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpSocket>
#include <memory>
#include <optional>
#include <vector>

namespace standin::hostile {

namespace amf = platform::amf;

// Resident memory of this process in KiB (from /proc/self/statm).
qint64 residentKiB();

// A raw RTMP client over TCP: does the handshake and the connect itself, and then does only
// what the test says (it never answers pings unless told to read).
class RawRtmp {
public:
    RawRtmp();
    ~RawRtmp();

    bool open(quint16 port);
    // Handshake and connect to `app` with the connect arguments; true once _result came.
    bool connect(quint16 port, const QString& app, const QList<amf::Value>& args);
    void sendRaw(const QByteArray& bytes);
    void call(const QString& name, double tid, const QList<amf::Value>& args);
    // Reads what came and hands it to the session (which answers pings); messages are kept.
    void pump();
    std::optional<platform::rtmp::Command> waitCommand(const QString& name, double tid, int limitMs = 5000);
    bool waitClosed(int limitMs = 5000);
    bool isOpen() const;
    QTcpSocket& socket() { return *m_socket; }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    platform::rtmp::ProtocolSession m_session;
    QList<platform::rtmp::Command> m_commands;
};

// A raw RTMPT client: one keep-alive HTTP connection, requests written by hand.
class RawTunnel {
public:
    explicit RawTunnel(quint16 port);
    // Sends the request and waits for one whole response; its status and body.
    struct Reply {
        int status = 0;
        QByteArray body;
    };
    Reply request(const QByteArray& command, const QByteArray& body = {});
    // Opens a session, does the handshake and the connect over it; the session id, empty on failure.
    QString connect(const QString& app, const QList<amf::Value>& args);
    const QString& sessionId() const { return m_id; }
    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QString m_id;
    int m_seq = 1;
};

// Takes every free file descriptor but `leave` until release() or the end of the object, under a
// soft limit lowered to a little above what is open now (the hard limit stays).
class DescriptorSqueeze {
public:
    explicit DescriptorSqueeze(int leave = 0);
    ~DescriptorSqueeze();
    void release();
    int taken() const { return int(m_fds.size()); }

private:
    std::vector<int> m_fds;
    qint64 m_savedSoft = -1;
};

} // namespace standin::hostile
