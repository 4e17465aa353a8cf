#pragma once

#include "Replica.h"

#include "platform/amf/Value.h"
#include "platform/rtmp/ClientObject.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform::rtmp {
class NetConnection;
}

namespace standin::media::testing {

// A room member on the wire layer alone (our NetConnection), for tests: it records every call the
// server makes with its raw AMF values, answers the bandwidth probes, keeps a Replica of the room
// from the row events and makes calls of its own.
class RoomClient : public platform::rtmp::ClientObject {
public:
    struct ServerCall {
        QString name;
        QList<platform::amf::Value> args;
    };
    struct Reply {
        bool answered = false;
        bool ok = false;
        platform::amf::Value value; // the result, or the _error info object
    };

    RoomClient();
    ~RoomClient() override;
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void connect(const QString& url, const QList<platform::amf::Value>& args);
    void connectAnonymous(const QString& url, const QString& screenName, int role = 1,
                          const platform::amf::Value& sessionId = platform::amf::Value::null());
    void connectTicket(const QString& url, const QString& ticket);
    void close();

    // Until the connect's final report (true when it came).
    bool waitForStatus(int limitMs = 5000);
    // Until "WhoAmI" and a key frame came.
    bool waitJoined(int limitMs = 5000);
    // The code of the last status report, and its whole info object.
    QString status() const { return m_status; }
    const platform::amf::Value& statusInfo() const { return m_statusInfo; }
    QStringList statusCodes() const { return m_codes; }
    bool connected() const;
    QString transportKind() const;

    const QList<ServerCall>& serverCalls() const { return m_calls; }
    QList<ServerCall> callsNamed(const QString& name) const;
    // The records of the first bulk that held a clear record.
    const QList<platform::amf::Value>& keyFrame() const { return m_keyFrame; }
    int memberId() const { return m_memberId; }
    const Replica& replica() const { return m_replica; }
    // Server commands by type, in arrival order.
    QStringList commands() const;

    void call(const QString& name, const QList<platform::amf::Value>& args);
    Reply callAndWait(const QString& name, const QList<platform::amf::Value>& args, int limitMs = 5000);

    platform::rtmp::NetConnection& connection() { return *m_connection; }
    // Runs for every server call after it was recorded.
    std::function<void(const ServerCall&)> onServerCall;

    // ClientObject
    bool hasOperation(const QString& name) const override;
    platform::amf::Value invoke(const QString& name, const QList<platform::amf::Value>& args) override;

private:
    std::unique_ptr<platform::rtmp::NetConnection> m_connection;
    QList<ServerCall> m_calls;
    QList<platform::amf::Value> m_keyFrame;
    Replica m_replica;
    int m_memberId = 0;
    bool m_final = false;
    QString m_status;
    QStringList m_codes;
    platform::amf::Value m_statusInfo;
};

} // namespace standin::media::testing
