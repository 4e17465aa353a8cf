#pragma once

#include "LegacyRoom.h"

#include "platform/rtmp/server/Application.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

namespace standin::legacy {

// Who a ticket logs in as.
struct TicketHolder {
    QString screenName;
    bool isModerator = false;
    bool isObserver = false;
    bool isAdmin = false;
};

// The older room application, over AMF0: clients connect to "<app>/<room>" with a login object and
// their interface flags (or to "<app>/<room>/playback" with a screen name only), use the six shared
// objects at that address and make the rooms' client calls. Every room lives while it has members.
//
// Logins: the older protocol carries the role flags in the login object, where nothing vouches
// for them: a login without a ticket is a participant (or an observer, when it says so) whatever
// it claims; moderators and administrators log in with a ticket added with addTicket(), which
// alone gives its holder's flags.
class LegacyRoomApp : public QObject, public platform::rtmp::Application {
    Q_OBJECT
public:
    static inline const QString DEFAULT_APP_NAME = QStringLiteral("Classic");
    static constexpr int kMaxRooms = 1000;

    explicit LegacyRoomApp(platform::rtmp::Server& server, QObject* parent = nullptr);
    ~LegacyRoomApp() override;

    // The first segment of the application path ("Classic" in rtmp://host/Classic/lobby).
    void setAppName(const QString& name) { m_appName = name; }
    const QString& appName() const { return m_appName; }
    // Whether a connect to this application path is ours (for a server that hosts several).
    bool servesApp(const QString& appPath) const;

    void addTicket(const QString& ticket, TicketHolder holder) {
        m_tickets.insert(ticket, std::move(holder));
    }
    void removeTicket(const QString& ticket) { m_tickets.remove(ticket); }

    // The room at that application path ("Classic/lobby"), or none.
    LegacyRoom* room(const QString& appPath) const;
    QStringList roomPaths() const;
    const RecordedTurns& recordedTurns() const { return m_recorded; }

    platform::rtmp::ConnectDecision onConnect(platform::rtmp::ServerClient& client, const amf::Value& command,
                                              const QList<amf::Value>& args) override;
    void onConnected(platform::rtmp::ServerClient& client) override;
    void onDisconnect(platform::rtmp::ServerClient& client) override;
    platform::rtmp::CallResult onCall(platform::rtmp::ServerClient& client, const QString& name,
                                      const QList<amf::Value>& args) override;
    platform::rtmp::StreamDecision onPublish(platform::rtmp::ServerClient& client, const QString& name,
                                             const QString& type) override;
    // "onBWDone" as the older client reads it: kbit/s, the stream name its "checkBandwidth" gave,
    // then KB, ms and latency.
    QList<amf::Value> bandwidthDone(platform::rtmp::ServerClient& client,
                                    const platform::rtmp::BandwidthFigures& f,
                                    const QList<amf::Value>& request) override;

private:
    struct Address {
        QString room;
        bool playback = false;
    };
    std::optional<Address> parse(const QString& appPath) const;
    void dropIfEmpty(const QString& appPath);

    platform::rtmp::Server& m_server;
    QString m_appName = DEFAULT_APP_NAME;
    QHash<QString, TicketHolder> m_tickets;
    std::map<QString, std::unique_ptr<LegacyRoom>> m_rooms;
    // Accepted connects whose success has not gone out yet.
    QHash<platform::rtmp::ServerClient*, LegacyMember> m_arriving;
    RecordedTurns m_recorded;
};

} // namespace standin::legacy
