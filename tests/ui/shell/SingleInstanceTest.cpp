/*
 * Checks that a second start passes its arguments over a local socket to the instance already
 * listening under the same name, which reports them through invoked. With no listener, handOver()
 * returns false and the caller carries on as the first instance. Bad messages must neither raise
 * the signal nor stop the server.
 */
#include "ui/shell/SingleInstance.h"
#include "support/Wait.h"

#include <QLocalSocket>
#include <QUuid>
#include <gtest/gtest.h>

using ui::shell::SingleInstance;

namespace {

// A new name for each test keeps a concurrent run from answering.
QString freshName() {
    return "halvex-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstance, ASecondStartHandsItsLinkToTheRunningOne) {
    const QString name = freshName();
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QList<QStringList> received;
    QObject::connect(&running, &SingleInstance::invoked, [&](const QStringList& a) { received << a; });

    SingleInstance second(name);
    EXPECT_TRUE(second.handOver({"brevant:?room=nightsky&screenName=Bo", "x y"}));
    // handOver() can return before the signal arrives, hence the wait.
    ASSERT_TRUE(testsupport::waitFor([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.first(), (QStringList{"brevant:?room=nightsky&screenName=Bo", "x y"}));
}

TEST(SingleInstance, WithNoneRunningTheStartRunsItself) {
    SingleInstance first(freshName());
    EXPECT_FALSE(first.handOver({"brevant:?room=a&screenName=b"}));
}

TEST(SingleInstance, MalformedHandOverIsDroppedAndTheServerStaysUp) {
    const QString name = freshName();
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    int invocations = 0;
    QObject::connect(&running, &SingleInstance::invoked, [&] { ++invocations; });

    // Valid JSON that is no array, bytes that are not UTF-8, and an unterminated message 10 bytes
    // over the limit.
    for (const QByteArray& junk : {QByteArray("{\"not\":\"an array\"}\n"), QByteArray("\xff\xfe[\n"),
                                   QByteArray(SingleInstance::MAX_MESSAGE + 10, 'a')}) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.waitForBytesWritten(2000);
        testsupport::waitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 2000);
    }
    EXPECT_EQ(invocations, 0);
    SingleInstance later(name);
    EXPECT_TRUE(later.handOver({"brevant:?room=a&screenName=b"}));
    EXPECT_TRUE(testsupport::waitFor([&] { return invocations == 1; }));
}

} // namespace
