#pragma once

#include "RoomClient.h"

#include "support/Wait.h"

#include "standin/media/MediaServer.h"

#include "platform/rtmp/AddressResolver.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace standin::media::testing {

// The tests' own waiting (tests/support): the event loop runs until a condition holds, or for a time.
using testsupport::runFor;
using testsupport::waitFor;

// A program run to its end while the event loop goes on (the server it talks to is in this
// process): its exit code (-1 when it could not run or was stopped at the limit) and output.
struct ToolRun {
    int exitCode = -1;
    QString output;
};
ToolRun runTool(const QString& program, const QStringList& args, int limitMs = 20'000);

// The media server on a free loopback port, in this process, on the test's event loop. The
// build's media host (HALVEX_MEDIA_HOST) and the RTMPT port 80 of its host lead to it for the
// fixture's lifetime, so clients made with the app's own addresses reach it. It logs every
// connect and call it receives and can be scripted.
class MediaStandin {
public:
    struct Options {
        RoomConfig rooms = RoomConfig::standard();
        // Make (with ffmpeg, once) and serve the asset clip; see assetsReady().
        bool assets = false;
        bool pointClients = true;
    };
    struct ReceivedConnect {
        QString clientId;
        QString app;
        platform::amf::Value command;
        QList<platform::amf::Value> args;
    };
    struct ReceivedCall {
        QString clientId;
        QString app;
        QString name;
        QList<platform::amf::Value> args;
    };

    MediaStandin() : MediaStandin(Options{}) {}
    explicit MediaStandin(Options options);
    ~MediaStandin();
    MediaStandin(const MediaStandin&) = delete;
    MediaStandin& operator=(const MediaStandin&) = delete;

    MediaServer& server() { return *m_server; }
    Room* room(const QString& name) { return m_server->room(name); }
    quint16 port() const { return m_server->port(); }
    QString dataFolder() const { return m_data.path(); }

    // The addresses as the app's client settings hold them (through the build's media host).
    static QString mediaHost();       // rtmp://127.0.0.1:11935
    static QString roomAppUrl();      // <host>/Production/
    static QString rtmptRoomAppUrl(); // rtmpt://127.0.0.1/Production/
    static QString assetsUrl();       // <host>/assets/pellham
    // The same at this server's own port, without the mapping.
    QString directRoomAppUrl() const { return m_server->roomAppUrl(); }

    // ---- what it received
    const QList<ReceivedConnect>& connects() const { return m_connects; }
    const QList<ReceivedCall>& calls() const { return m_calls; }
    QList<ReceivedCall> callsNamed(const QString& name) const;

    // ---- scripting
    // Refuses every connect from now on (rejected with the description, or as an invalid application).
    void refuseConnects(const QString& description = QStringLiteral("Refused by the test."));
    void refuseConnectsAsInvalidApp();
    void acceptConnects();
    // The media host's RTMP port leads nowhere, so clients fall back to RTMPT (port 80 still leads here).
    void blockRtmp(bool blocked = true);
    // Steps of the greeting after a join (WhoAmI, TimeStamp, the key frame) switched off or on.
    JoinSteps& joinSteps() { return m_server->script().join; }
    // Ends a member's connection, or every connection.
    bool dropMember(const QString& room, int memberId);
    void dropAll();
    // Sends any server call, command or bulk to a member, however broken.
    bool callMember(const QString& room, int memberId, const QString& name,
                    const QList<platform::amf::Value>& args);
    bool runCommand(const QString& room, int memberId, const QString& type);
    bool sendBulk(const QString& room, int memberId, const QList<platform::amf::Value>& records);

    // The room as `memberId` should see it, made from the server's own tables.
    Replica expectedReplica(const QString& room, int memberId);

    // Whether the asset clip is served (ffmpeg made it); why not otherwise.
    bool assetsReady() const { return m_assetsReady; }
    const QString& assetsError() const { return m_assetsError; }

private:
    platform::rtmp::AddressResolver::Endpoint resolve(const QString& host, quint16 port) const;
    platform::rtmp::ServerClient* clientOf(const QString& room, int memberId);

    QTemporaryDir m_data;
    std::unique_ptr<MediaServer> m_server;
    std::unique_ptr<platform::rtmp::AddressResolver::Scope> m_resolver;
    quint16 m_deadPort = 0;
    bool m_rtmpBlocked = false;
    QList<ReceivedConnect> m_connects;
    QList<ReceivedCall> m_calls;
    bool m_assetsReady = false;
    QString m_assetsError;
};

// A GoogleTest fixture with one stand-in per test.
class MediaStandinTest : public ::testing::Test {
protected:
    MediaStandin standin;
};

} // namespace standin::media::testing
