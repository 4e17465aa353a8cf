#include "SessionFixture.h"

#include "platform/media/MediaDevices.h"
#include "platform/store/SharedStore.h"
#include "platform/store/StoreLocation.h"
#include "roomapi/datamodel/Entities.h"
#include "roomapi/events/LoginEvent.h"
#include "services/ITextChatServices.h"
#include "standin/gateways/GatewayServices.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

namespace integration {

using roomapi::LoginEvent;
using standin::media::testing::runFor;

TEST_F(SessionTest, TheControllersSequenceReachesReadyWithTheDevicesAttachedOnEveryConnect) {
    enterRoom();
    login();
    ASSERT_TRUE(waitReady());
    // Held across the drop and the reconnect below: both act on the same session, so Mic() and
    // Cam() change between null and a device while this object stays.
    roomapi::PublishingServices& publishing = *api().PublishingSvcs();
    ASSERT_NE(publishing.Mic(), nullptr);
    EXPECT_EQ(publishing.Mic()->name(), platform::media::MediaDevices().defaultMicrophoneName());
    ASSERT_NE(publishing.Cam(), nullptr);
    EXPECT_EQ(publishing.Cam()->name(), "1"); // the default of a two-camera device

    standin.dropMember(QStringLiteral("lobby"), api().RoomMemberID());
    ASSERT_TRUE(waitFor([&] { return loginEvents(LoginEvent::CONNECTION_CLOSED) == 1; }));
    EXPECT_EQ(publishing.Mic(), nullptr);
    EXPECT_EQ(publishing.Cam(), nullptr);

    api().Reconnect();
    ASSERT_TRUE(waitReady());
    ASSERT_NE(publishing.Cam(), nullptr);
    // With two cameras the step from "1" wraps round to "0", so a reconnect that kept the earlier
    // camera fails here.
    EXPECT_EQ(publishing.Cam()->name(), "0"); // the camera service stepped on
    EXPECT_NE(publishing.Mic(), nullptr);
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}

TEST_F(SessionTest, AChatLineComesBackWithItsSpaces) {
    enterRoom();
    login();
    ASSERT_TRUE(waitReady());
    const QString line = QStringLiteral("   two  spaces and a tab\t ");
    session->TextChatServices()->SendPublicTextMessage(line);
    roomapi::EntityCollection* messages = api().Room()->TextMessageList();
    // Finds the first text message sent under this member's own ID, passing over rows of another
    // type or sender. It searches the list anew on each call, so no row pointer is kept while the
    // event loop runs.
    auto mine = [&]() -> roomapi::TextMessage* {
        for (const auto& row : messages->rows())
            if (auto* m = qobject_cast<roomapi::TextMessage*>(row.get());
                m && m->RoomMemberID() == api().RoomMemberID())
                return m;
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return mine() != nullptr; }));
    EXPECT_EQ(mine()->Message(), line);
}

TEST_F(SessionTest, LeavingTakesTheMemberOutOfEveryQueueThenEjectsThenCloses) {
    enterRoom();
    loginWithTicket(QStringLiteral("moderator-ticket"));
    ASSERT_TRUE(waitReady());
    roomapi::RoomState& room = *api().Room();
    // Two queues make the order of the leave calls visible; with one queue there would be no order
    // to compare.
    api().OutAPI()->AddSpeakersQueue(room.DefaultChatChannel()->ID());
    ASSERT_TRUE(waitFor([&] { return room.SpeakersQueueList()->count() == 2; }));
    const int me = api().RoomMemberID();
    QList<int> queues;
    for (const auto& q : room.SpeakersQueueList()->rows()) {
        queues.append(q->ID());
        api().OutAPI()->EnterSpeakersQueue(me, q->ID());
    }
    ASSERT_TRUE(waitFor([&] { return room.Me() && room.Me()->SpeakerList()->count() == 2; }));
    // The expected order is that of the member's own SpeakerList, which need not be the order in
    // which the queues were entered.
    QList<int> inListOrder;
    for (const auto& row : room.Me()->SpeakerList()->rows())
        inListOrder.append(qobject_cast<roomapi::Speaker*>(row.get())->SpeakersQueueID());
    // Marks the end of the log so far, so that the join, the added queue and the queue entries are
    // not counted as part of the leave.
    const auto before = standin.calls().size();

    session->ejectMe();
    standin::media::Room* server = standin.room(QStringLiteral("lobby"));
    ASSERT_TRUE(waitFor([&] { return server->members().isEmpty(); }));

    // Every call was taken before the connection went: one that came after would have found none.
    QStringList seen;
    for (auto i = before; i < standin.calls().size(); ++i) {
        const auto& c = standin.calls()[i];
        QStringList args;
        for (const auto& a : c.args)
            args.append(a.toString());
        seen.append(c.name + "(" + args.join(",") + ")");
    }
    // For member 7 in queues 3 and 4 this reads RemoveRoomMemberFromQueue(7,3),
    // RemoveRoomMemberFromQueue(7,4), EjectRoomMember(7). The whole list is compared, so an extra
    // or repeated call fails as well.
    const QStringList expected{QStringLiteral("RemoveRoomMemberFromQueue(%1,%2)").arg(me).arg(inListOrder[0]),
                               QStringLiteral("RemoveRoomMemberFromQueue(%1,%2)").arg(me).arg(inListOrder[1]),
                               QStringLiteral("EjectRoomMember(%1)").arg(me)};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(api().State(), roomapi::HalvexAPI::DISCONNECTED);
    // Gives a stray reconnect time to show itself: a second login would raise the count above 1.
    runFor(200);
    EXPECT_EQ(loginEvents(LoginEvent::LOGIN_SUCCESS), 1);
}

TEST_F(SessionTest, LeavingBeforeTheServerNamedTheMemberSendsNothingAndCloses) {
    // Has to be set before login, since the join it changes follows the connect.
    standin.joinSteps().whoAmI = false;
    enterRoom();
    login();
    standin::media::Room* server = nullptr;
    ASSERT_TRUE(waitFor([&] {
        server = standin.room(QStringLiteral("lobby"));
        return loginEvents(LoginEvent::LOGIN_SUCCESS) == 1 && server && server->members().size() == 1;
    }));
    EXPECT_EQ(api().Room()->Me(), nullptr);
    runFor(100); // whatever the join brings (the device lists the server asks for) is answered
    const auto before = standin.calls().size();
    session->ejectMe();
    ASSERT_TRUE(waitFor([&] { return server->members().isEmpty(); }));
    QStringList after;
    for (auto i = before; i < standin.calls().size(); ++i)
        after.append(standin.calls()[i].name);
    // Me() was null, so there was no member to name in a queue removal or an eject; the closing
    // connection alone empties the room.
    EXPECT_EQ(after, QStringList());
    EXPECT_EQ(api().State(), roomapi::HalvexAPI::DISCONNECTED);
}

TEST_F(SessionTest, LeavingWhileTheConnectIsUnderwayDropsItsLateLogin) {
    enterRoom();
    login();
    session->ejectMe(); // the connect has not been answered yet
    // That something does not happen cannot be waited for, so the event loop runs for a fixed time
    // and the count is read afterwards.
    runFor(500);
    EXPECT_EQ(loginEvents(LoginEvent::LOGIN_SUCCESS), 0);
    standin::media::Room* server = standin.room(QStringLiteral("lobby"));
    EXPECT_TRUE(!server || server->members().isEmpty());
    api().Reconnect(); // after the leave the room API connects no more
    runFor(300);
    EXPECT_EQ(loginEvents(LoginEvent::LOGIN_SUCCESS), 0);
}

TEST_F(SessionTest, LeavingBetweenAFailedConnectAndItsRtmptAttemptDropsTheAttempt) {
    standin.blockRtmp(); // the RTMP connect fails; the room API tries RTMPT 10 ms later
    enterRoom();
    // Leave as soon as the failed attempt has been reset, while the RTMPT attempt is pending.
    bool left = false;
    QObject::connect(&api(), &roomapi::HalvexAPI::StateChanged, &api(), [&] {
        if (!left && api().State() == roomapi::HalvexAPI::DISCONNECTED) {
            left = true;
            // Zero delay lets the StateChanged emission return first, yet still fires ahead of the
            // RTMPT attempt due 10 ms later. The flag is set before the timer fires, so the wait
            // below may end before ejectMe has run; the 500 ms after it cover both.
            QTimer::singleShot(0, &api(), [&] { session->ejectMe(); });
        }
    });
    login();
    ASSERT_TRUE(waitFor([&] { return left; }));
    runFor(500);
    EXPECT_EQ(loginEvents(LoginEvent::LOGIN_SUCCESS), 0);
    standin::media::Room* server = standin.room(QStringLiteral("lobby"));
    EXPECT_TRUE(!server || server->members().isEmpty());
}

TEST_F(SessionTest, AReplacedSessionIsReleasedWithItsConnection) {
    enterRoom();
    login();
    ASSERT_TRUE(waitReady());
    standin::media::Room* server = standin.room(QStringLiteral("lobby"));
    ASSERT_EQ(server->members().size(), 1);
    // A QPointer turns null when its object is destroyed, which shows the release without touching
    // the old API.
    QPointer<roomapi::HalvexAPI> oldApi = session->API();
    // The next room entry replaces the session, as the controller does.
    enterRoom();
    EXPECT_TRUE(oldApi.isNull());
    ASSERT_TRUE(waitFor([&] { return server->members().isEmpty(); }));
    login();
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(server->members().size(), 1);
}

TEST_F(SessionTest, SessionsOnOneDeviceShareOneIdentifierThatOutlivesTheProcess) {
    enterRoom();
    login();
    ASSERT_TRUE(waitReady());
    const QString first = session->SessionID();
    enterRoom();
    EXPECT_EQ(session->SessionID(), first);
    login();
    ASSERT_TRUE(waitReady());
    ASSERT_EQ(standin.connects().size(), 2);
    for (const auto& c : standin.connects())
        EXPECT_EQ(c.args.value(0)[QStringLiteral("SessionID")].toString(), first);

    // A new process on the same device reads the identifier from the device.
    platform::SharedStore::instance().flush();
    // The flush above must come first: the child reads the identifier from the store's folder and
    // cannot see what this process still holds in memory.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVEX_SESSION_ID_CHILD_STORE"), storeDir.path());
    child.setProcessEnvironment(env);
    // The child is this same test executable. The filter narrows it to one suite, and without the
    // first flag gtest would leave out the DISABLED_ test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=SessionIdentifierChild.*")});
    ASSERT_TRUE(child.waitForFinished(30'000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("SESSIONID=(\\S+)")).match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    EXPECT_EQ(match.captured(1), first);
}

TEST_F(SessionTest, TheAssetsAndResourcesGatewaysSeeNoRequestDuringAWholeRoomEntry) {
    standin::gateways::GatewayServices gateways;
    // Listening comes before the settings take the URLs, so that the session is given addresses
    // which answer and any request would be logged.
    ASSERT_NE(gateways.listen(), 0);
    enterRoom([&](services::Settings& s) {
        s.setManageAssetsGatewayUrl(gateways.gatewayUrl().toString());
        s.setResourcesGatewayUrl(gateways.gatewayUrl().toString());
        s.setUploadAssetsUrl(gateways.uploadUrl().toString());
    });
    login();
    ASSERT_TRUE(waitReady());
    session->TextChatServices()->SendPublicTextMessage(QStringLiteral("hello"));
    runFor(200);
    session->ejectMe();
    runFor(200);
    EXPECT_EQ(gateways.calls().size(), 0);
    EXPECT_TRUE(gateways.uploads().isEmpty());
}

// Run only as the child of the test above (disabled, so a normal run neither runs nor skips it).
TEST(SessionIdentifierChild, DISABLED_PrintsTheStoredIdentifier) {
    const QString dir = qEnvironmentVariable("HALVEX_SESSION_ID_CHILD_STORE");
    // A run that asks for disabled tests without being the child has no folder to read, so it
    // skips.
    if (dir.isEmpty())
        GTEST_SKIP() << "run by SessionsOnOneDeviceShareOneIdentifierThatOutlivesTheProcess";
    platform::setStoreLocation(dir);
    services::Session s;
    s.set_Settings(std::make_shared<services::Settings>());
    s.Initialize();
    // The prefix is what the parent's regular expression looks for among gtest's own output; the
    // two must change together.
    std::printf("SESSIONID=%s\n", qPrintable(s.SessionID()));
    std::fflush(stdout);
    platform::setStoreLocation(QString());
}

} // namespace integration
