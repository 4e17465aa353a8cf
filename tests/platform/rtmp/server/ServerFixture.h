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
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }
    // A connected raw client.
    std::unique_ptr<RawClient> client(const QString& appName = "app", int encoding = 0) {
        auto c = std::make_unique<RawClient>();
        EXPECT_TRUE(c->connectTcp(server.port()));
        auto r = c->connectApp(appName, {}, encoding);
        EXPECT_TRUE(r && r->name == "_result");
        return c;
    }

    QTemporaryDir folder;
    TestApp app;
    Server server;
};

} // namespace rtmptest
