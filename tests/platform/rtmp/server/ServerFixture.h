/*
 * Gives each server test a fresh Server on a loopback port, with a temporary recording folder and
 * an application that logs its callbacks. Tests set the hooks and limits they need, then open raw
 * clients through client() or a publisher and player through startLive(). The server asks TestApp
 * for its decisions; a hook that is set gives the answer, and otherwise a default does.
 */
#pragma once

#include "RawClient.h"

#include "platform/rtmp/server/Server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace rtmptest {

// An application whose answers tests set, and which records what it was told.
class TestApp : public Application {
public:
    std::function<ConnectDecision(ServerClient&, const amf::Value&, const QList<amf::Value>&)> connectHook;
    std::function<CallResult(ServerClient&, const QString&, const QList<amf::Value>&)> callHook;
    std::function<void(ServerClient&)> connectedHook;
    QStringList refusedPublish;
    QStringList log;
    QList<double> playStarts;
    amf::Value lastCommandObject;
    QList<amf::Value> lastArgs;

    // The call and its arguments are recorded before the hook runs, so they are there even when
    // the hook rejects or defers the connection.
    ConnectDecision onConnect(ServerClient& c, const amf::Value& cmd,
                              const QList<amf::Value>& args) override {
        log << "connect " + c.app();
        lastCommandObject = cmd;
        lastArgs = args;
        return connectHook ? connectHook(c, cmd, args) : ConnectDecision::accept();
    }
    void onConnected(ServerClient& c) override {
        log << "connected";
        if (connectedHook)
            connectedHook(c);
    }
    void onDisconnect(ServerClient& c) override { log << "disconnect " + c.app(); }
    CallResult onCall(ServerClient& c, const QString& name, const QList<amf::Value>& args) override {
        // Logged first, because a hook may throw to test how the server reports it.
        log << "call " + name;
        return callHook ? callHook(c, name, args) : Application::onCall(c, name, args);
    }
    StreamDecision onPublish(ServerClient&, const QString& name, const QString& type) override {
        log << "publish " + name + " " + type;
        return refusedPublish.contains(name) ? StreamDecision::refuse("not here") : StreamDecision::allow();
    }
    void onUnpublish(ServerClient&, const QString& name) override { log << "unpublish " + name; }
    StreamDecision onPlay(ServerClient&, const QString& name, double start) override {
        log << "play " + name;
        playStarts << start;
        return {};
    }
    void onStop(ServerClient&, const QString& name) override { log << "stop " + name; }
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setApplication(&app);
        server.setRecordingFolder(folder.path());
        // Port 0 lets the system choose a free one, which tests read from server.port(). The
        // application and folder are set before this, so the first connection already finds them.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }
    // A connected raw client.
    std::unique_ptr<RawClient> client(const QString& appName = "app", int encoding = 0) {
        // The checks are EXPECT and not ASSERT, which can't be used in a function returning a
        // value. After a failure the caller still gets a client, though not a connected one.
        auto c = std::make_unique<RawClient>();
        EXPECT_TRUE(c->connectTcp(server.port()));
        auto r = c->connectApp(appName, {}, encoding);
        EXPECT_TRUE(r && r->name == "_result");
        return c;
    }
    // A publisher of `name` and a live player of it, with the server's side of the player.
    struct LivePair {
        std::unique_ptr<RawClient> pub, player;
        quint32 ps = 0, s = 0;
        ServerClient* playerSide = nullptr;
    };
    LivePair startLive(const char* name) {
        LivePair p;
        p.pub = client();
        p.ps = p.pub->createStream();
        p.pub->command("publish", 0, {name}, p.ps);
        EXPECT_TRUE(p.pub->waitStatus(p.ps, "NetStream.Publish.Start"));
        p.player = client();
        p.s = p.player->createStream();
        p.player->command("play", 0, {name, -1}, p.s);
        EXPECT_TRUE(p.player->waitStatus(p.s, "NetStream.Play.Start"));
        // Stream ids may coincide between clients, so the id alone could pick the publisher; the
        // mode tells them apart. The pointer stays null if there is no match, which callers check.
        for (ServerClient* c : server.clients())
            if (c->stream(p.s) && c->stream(p.s)->mode == ServerClient::Stream::Mode::PlayingLive)
                p.playerSide = c;
        return p;
    }

    QTemporaryDir folder;
    TestApp app;
    // Declared last and so destroyed first, while the application it was given and the folder
    // still exist.
    Server server;
};

} // namespace rtmptest
