/*
 * Lets tests talk to the gateways over real connections, by remoting calls or by plain HTTP. SetUp
 * adds a room, starts listening and connects the client, in that order. A remoting call runs from
 * start, whose callbacks fill a shared Answer, to wait, and call joins the two; a test that must
 * act while a call is pending uses start and wait itself. HTTP requests end in finish, which waits
 * with the same limit and copies the reply into a plain result.
 */
#pragma once

#include "support/Wait.h"

#include "standin/gateways/GatewayServices.h"

#include "platform/core/TestClock.h"
#include "platform/remoting/RemotingConnection.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace standin::gateways::testing {

using platform::amf::Value;
using platform::remoting::Fault;
using platform::remoting::ObjectEncoding;

constexpr int kWaitMs = 5000;

// The answer of one remoting call, filled in when it comes.
struct Answer {
    // When done is set without ok, the call ended in a fault. With neither set, no answer has
    // come.
    bool done = false;
    bool ok = false;
    Value result;
    Fault fault;
};

struct HttpResult {
    bool finished = false;
    // Stays 0 when the reply carries no HTTP status, for example after a failed connection.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// The gateways on a free loopback port and a remoting client of the platform connected to them.
// Virtual time, so scripted delays are stepped, never slept.
class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.addRoom(QStringLiteral("lobby"), QStringLiteral("lobby")); // as the app names it
        // The gateway address is read only after listen has succeeded, since the port is not known
        // before.
        ASSERT_NE(services.listen(), 0);
        connection.connect(services.gatewayUrl());
    }

    std::shared_ptr<Answer> start(const QString& operation, QList<Value> args,
                                  ObjectEncoding encoding = ObjectEncoding::Amf3) {
        // Both callbacks share ownership of the answer, so one that arrives after a wait has timed
        // out still has somewhere to go.
        auto a = std::make_shared<Answer>();
        // Set for every call, so an AMF0 call doesn't affect the next one.
        connection.setObjectEncoding(encoding);
        connection.callWithArguments(operation,
                                     {[a](const Value& v) {
                                          a->done = a->ok = true;
                                          a->result = v;
                                      },
                                      [a](const Fault& f) {
                                          a->done = true;
                                          a->fault = f;
                                      }},
                                     std::move(args));
        return a;
    }
    static bool wait(const std::shared_ptr<Answer>& a) {
        return testsupport::waitFor([&] { return a->done; }, kWaitMs);
    }

    Answer call(const QString& operation, QList<Value> args, ObjectEncoding encoding = ObjectEncoding::Amf3) {
        auto a = start(operation, std::move(args), encoding);
        EXPECT_TRUE(wait(a)) << operation.toStdString() << " got no answer";
        return *a;
    }

    HttpResult finish(QNetworkReply* reply) {
        HttpResult r;
        EXPECT_TRUE(testsupport::waitFor([&] { return reply->isFinished(); }, kWaitMs));
        r.finished = reply->isFinished();
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        r.body = reply->readAll();
        // The result holds copies, so the reply can be deleted once control returns to the event
        // loop.
        reply->deleteLater();
        return r;
    }
    HttpResult get(const QUrl& url) { return finish(network.get(QNetworkRequest(url))); }
    HttpResult post(const QUrl& url, const QByteArray& contentType, const QByteArray& body) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return finish(network.post(request, body));
    }

    // Declared first, so virtual time starts before the services and clients are built and ends
    // after they are destroyed.
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    GatewayServices services;
    platform::remoting::RemotingConnection connection;
    QNetworkAccessManager network;
};

} // namespace standin::gateways::testing
