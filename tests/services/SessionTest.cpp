#include "services/Session.h"
#include "platform/core/PropertyChangeEvent.h"
#include "platform/media/FakeCameraProvider.h"
#include "platform/store/SharedStore.h"
#include "platform/store/StoreLocation.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "services/MySpeakersQueue.h"
#include "services/RoomServices.h"
#include "services/Settings.h"
#include "services/errors/SetPropertyNullError.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::amf::Value;
using services::Session;

// A session whose room services are the test's own, to see what Initialize did to them.
class ProbeSession : public Session {
public:
    std::shared_ptr<services::RoomServices> roomServices = std::make_shared<services::RoomServices>();
    int roomServicesMade = 0;

protected:
    std::shared_ptr<services::IRoomServices> GetRoomServices() override {
        ++roomServicesMade;
        return roomServices;
    }
};

// Each test has a store of its own and a device with two cameras.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        platform::setStoreLocation(storeDir.path());
        platform::CameraProvider::setInstance(&cameras);
    }
    ~SessionTest() override {
        platform::CameraProvider::setInstance(nullptr);
        platform::setStoreLocation(QString());
    }

    std::unique_ptr<ProbeSession> initialized() {
        auto s = std::make_unique<ProbeSession>();
        s->set_Settings(settings);
        s->setMicrophoneSource([] { return nullptr; });
        s->Initialize();
        return s;
    }

    QTemporaryDir storeDir;
    platform::FakeCameraProvider cameras{2};
    std::shared_ptr<services::Settings> settings = std::make_shared<services::Settings>();
};

TEST_F(SessionTest, InitializeWithoutSettingsFailsAfterTheFirstSixComponents) {
    ProbeSession session;
    try {
        session.Initialize();
        FAIL() << "no error";
    } catch (const services::errors::SetPropertyNullError& e) {
        EXPECT_EQ(e.message(),
                  "Attempt to set property 'Settings' to null failed. Property 'Settings' does not "
                  "allow nulls.");
    }
    EXPECT_NE(session.BLL(), nullptr);
    EXPECT_NE(session.AssetServices(), nullptr);
    EXPECT_EQ(session.RoomServices(), session.roomServices.get());
    EXPECT_NE(session.TextChatServices(), nullptr);
    EXPECT_NE(session.SpeakerServices(), nullptr);
    EXPECT_NE(session.ServerAPI(), nullptr);
    EXPECT_EQ(session.ResourceServices(), nullptr);
    EXPECT_EQ(session._Resources(), nullptr);
    EXPECT_EQ(session.MicCamServices(), nullptr);
    EXPECT_EQ(session.ExternalInterfaceServices(), nullptr);
    EXPECT_EQ(session.API(), nullptr);
    // No service was handed the session.
    EXPECT_EQ(session.roomServices->session(), nullptr);
    EXPECT_TRUE(session.SessionID().isEmpty());
}

TEST_F(SessionTest, ComponentsRefuseNullAndKeepTheirValueStateAcceptsIt) {
    auto session = initialized();
    struct Case {
        const char* name;
        std::function<void()> writeNull;
        std::function<const void*()> read;
    };
    Session& s = *session;
    const Case cases[] = {
        {"BLL", [&] { s.setBLL(nullptr); }, [&] { return static_cast<const void*>(s.BLL()); }},
        {"AssetServices", [&] { s.setAssetServices(nullptr); },
         [&] { return (const void*)s.AssetServices(); }},
        {"RoomServices", [&] { s.setRoomServices(nullptr); }, [&] { return (const void*)s.RoomServices(); }},
        {"TextChatServices", [&] { s.setTextChatServices(nullptr); },
         [&] { return (const void*)s.TextChatServices(); }},
        {"SpeakerServices", [&] { s.setSpeakerServices(nullptr); },
         [&] { return (const void*)s.SpeakerServices(); }},
        {"ServerAPI", [&] { s.setServerAPI(nullptr); }, [&] { return (const void*)s.ServerAPI(); }},
        {"Settings", [&] { s.set_Settings(nullptr); }, [&] { return (const void*)s._Settings(); }},
        {"ResourceServices", [&] { s.setResourceServices(nullptr); },
         [&] { return (const void*)s.ResourceServices(); }},
        {"Resources", [&] { s.set_Resources(nullptr); }, [&] { return (const void*)s._Resources(); }},
        {"MicCamServices", [&] { s.setMicCamServices(nullptr); },
         [&] { return (const void*)s.MicCamServices(); }},
        {"ExternalInterfaceServices", [&] { s.setExternalInterfaceServices(nullptr); },
         [&] { return (const void*)s.ExternalInterfaceServices(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const void* before = c.read();
        ASSERT_NE(before, nullptr);
        try {
            c.writeNull();
            ADD_FAILURE() << "no error";
        } catch (const services::errors::SetPropertyNullError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("'%1'").arg(QLatin1String(c.name))));
        }
        EXPECT_EQ(c.read(), before);
    }
    s.setScreenName(QString());
    s.setScreenName(QStringLiteral("Ann"));
    s.setScreenName(QString());
    EXPECT_TRUE(s.ScreenName().isNull());
    s.setAPI(nullptr);
    EXPECT_EQ(s.API(), nullptr);
}

TEST_F(SessionTest, TheSessionIdentifierIsMadeOnceAndTakenWithoutAChangeReport) {
    int reports = 0;
    auto first = std::make_unique<ProbeSession>();
    first->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, "id"},
                            [&](platform::Event& e) {
                                if (static_cast<platform::PropertyChangeEvent&>(e).property == "SessionID")
                                    ++reports;
                            });
    first->set_Settings(settings);
    first->setMicrophoneSource([] { return nullptr; });
    first->Initialize();
    const QString id = first->SessionID();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
            .match(id)
            .hasMatch())
        << id.toStdString();
    EXPECT_EQ(reports, 0);
    // The next room entry reads the same identifier, also from a store read anew from the device.
    platform::SharedStore::resetInstance();
    EXPECT_EQ(initialized()->SessionID(), id);
    EXPECT_EQ(platform::SharedStore::instance().record(Session::STORE_NAME).value(Session::SESSION_ID_KEY),
              id);
}

TEST_F(SessionTest, SettingsAreBoundOneWayToTheObjectHeldAtInitialize) {
    settings->setVideoFPS(12.7);
    auto session = initialized();
    roomapi::HalvexAPI& api = *session->API();
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 22);
    EXPECT_EQ(api.PublishingSvcs()->VideoFPS(), 12);
    EXPECT_EQ(api.PublishingSvcs()->VideoQuality(), 75);
    EXPECT_EQ(api.PublishingSvcs()->MicSilenceTimeout(), -1);
    EXPECT_EQ(api.CommandSvcs()->ExitRoomUrl(), "/");

    settings->setMicrophoneRate(44);
    settings->setMicrophoneSilenceLevel(0.25);
    settings->setVideoBandwidth(64000);
    settings->setExitRoomUrl(QStringLiteral("https://example.org/"));
    settings->setPlaybackStartTime(42);
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 44);
    EXPECT_DOUBLE_EQ(api.PublishingSvcs()->MicSilenceLevel(), 0.25);
    EXPECT_EQ(api.PublishingSvcs()->VideoBandwidth(), 64000);
    EXPECT_EQ(api.CommandSvcs()->ExitRoomUrl(), "https://example.org/");
    EXPECT_DOUBLE_EQ(api.PlaybackSvcs()->RecordingStartOffset(), 42);

    // A settings object set afterwards is not followed; the first still is.
    auto other = std::make_shared<services::Settings>();
    other->setMicrophoneRate(11);
    session->set_Settings(other);
    other->setMicrophoneRate(8);
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 44);
    settings->setMicrophoneRate(16);
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 16);
}

TEST_F(SessionTest, CamerasCycleThroughTheCameraServiceAndNothingIsAttachedUnconnected) {
    auto session = initialized();
    roomapi::PublishingServices& publishing = *session->API()->PublishingSvcs();
    // The connection handler ran at once with "not connected".
    EXPECT_EQ(publishing.Mic(), nullptr);
    EXPECT_EQ(publishing.Cam(), nullptr);
    EXPECT_TRUE(session->isDefaultCamera());
    session->switchCamera();
    ASSERT_NE(publishing.Cam(), nullptr);
    EXPECT_EQ(publishing.Cam()->name(), "1");
    EXPECT_FALSE(session->isDefaultCamera());
    session->switchCamera();
    EXPECT_EQ(publishing.Cam()->name(), "0");
    session->switchCamera();
    EXPECT_EQ(publishing.Cam()->name(), "1");
}

TEST_F(SessionTest, SpeakersQueueRowsKeepTheSpeakersAfterTheNextOne) {
    auto session = initialized();
    roomapi::RoomState& room = *session->API()->Room();
    auto add = [&](const QString& table, std::initializer_list<Value::Member> fields) {
        const Value record = Value::object(fields);
        room.UpdateState(0, table, record[QStringLiteral("ID")].toString(), Value::null(), record);
    };
    add("ChatChannel", {{"ID", 1}, {"Name", "Main"}});
    add("FMSStream", {{"ID", 1}, {"Name", "main"}});
    add("SpeakersQueue", {{"ID", 1}, {"ChatChannelID", 1}, {"FMSStreamID", 1}});
    auto* queue = qobject_cast<services::MySpeakersQueue*>(room.DefaultSpeakersQueue());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->RemainingSpeakersList()->count(), 0);
    const int remaining[] = {0, 0, 0, 1, 2};
    for (int n = 1; n <= 4; ++n) {
        add("RoomMember", {{"ID", 10 + n}, {"Name", QStringLiteral("M%1").arg(n)}});
        add("Speaker",
            {{"ID", 100 + n}, {"RoomMemberID", 10 + n}, {"SpeakersQueueID", 1}, {"SpeakerPosition", n}});
        SCOPED_TRACE(n);
        ASSERT_EQ(queue->RemainingSpeakersList()->count(), remaining[n]);
        for (int i = 0; i < remaining[n]; ++i)
            EXPECT_EQ(queue->RemainingSpeakersList()->at(i)->ID(), 103 + i);
    }
    room.UpdateState(0, "Speaker", QStringLiteral("101"), Value::null(), Value::null());
    ASSERT_EQ(queue->RemainingSpeakersList()->count(), 1);
    EXPECT_EQ(queue->RemainingSpeakersList()->at(0)->ID(), 104);
}

TEST_F(SessionTest, EjectMeWithoutARoomOrMemberSendsNothing) {
    ProbeSession bare;
    bare.ejectMe(); // no room API at all
    auto session = initialized();
    session->ejectMe(); // never connected, no member row
    EXPECT_EQ(session->API()->State(), roomapi::HalvexAPI::DISCONNECTED);
}

} // namespace
