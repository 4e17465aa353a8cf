/*
 * Runs a whole Session through Initialize and checks what it leaves behind: the components and
 * their order, the refusal of null, the identifier kept on the device, the settings bound to the
 * room API, the cameras and the speakers queue. Session makes its parts through virtual factories,
 * and two subclasses use that: one supplies a room service the test can look into, the other logs
 * the makes and inits. Settings have to be set before Initialize, which otherwise throws part way.
 * The store location and camera provider are process-wide, so the fixture sets them for a test and
 * puts them back afterwards.
 */
#include "services/Session.h"
#include "platform/core/PropertyChangeEvent.h"
#include "platform/media/FakeCameraProvider.h"
#include "platform/store/SharedStore.h"
#include "platform/store/StoreLocation.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "services/BLLServices.h"
#include "services/ExternalInterfaceServices.h"
#include "services/HXAssetServices.h"
#include "services/MicCamServices.h"
#include "services/MySpeakersQueue.h"
#include "services/ResourceServices.h"
#include "services/Resources.h"
#include "services/RoomServices.h"
#include "services/Settings.h"
#include "services/SpeakerServices.h"
#include "services/TextChatServices.h"
#include "services/boundary/ServerAPI.h"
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
    // Shared with the session, so a test can compare its address with the one the session holds
    // and read its state after a failed Initialize.
    std::shared_ptr<services::RoomServices> roomServices = std::make_shared<services::RoomServices>();
    int roomServicesMade = 0;

protected:
    std::shared_ptr<services::IRoomServices> GetRoomServices() override {
        ++roomServicesMade;
        return roomServices;
    }
};

// A session whose every factory is overridden and logs, with services that log their Initialize.
template <class Base> class Logged : public Base {
public:
    Logged(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
    // Logs before passing on, so the entry is there even if the real Initialize throws, and it
    // comes ahead of anything logged from inside that call.
    void Initialize(services::ISession& session) override {
        m_log->append(QStringLiteral("init ") + m_name);
        Base::Initialize(session);
    }

private:
    // Not owned: it points at the list inside the LoggingSession that holds this service, and is
    // used in Initialize alone.
    QStringList* m_log;
    QString m_name;
};

class LoggingSession : public Session {
public:
    // Makes and inits go into one list, so their order relative to each other can be checked, not
    // just the order within each kind.
    QStringList log;

protected:
    // The object is an argument and so already exists when the entry is written: "make" means
    // made, not about to be made.
    template <class T> std::shared_ptr<T> made(const char* name, std::shared_ptr<T> p) {
        log.append(QStringLiteral("make ") + QLatin1String(name));
        return p;
    }
    // The wrapper is handed out as its base type. Initialize is virtual, so the session's call
    // still reaches the logging override.
    template <class C> std::shared_ptr<C> logged(const char* name) {
        return std::make_shared<Logged<C>>(&log, QLatin1String(name));
    }
    std::shared_ptr<services::IBLLServices> GetBLLServices() override {
        return made<services::IBLLServices>("BLL", logged<services::BLLServices>("BLL"));
    }
    std::shared_ptr<services::IAssetServices> GetAssetServices() override {
        return made<services::IAssetServices>("AssetServices",
                                              logged<services::HXAssetServices>("AssetServices"));
    }
    std::shared_ptr<services::IRoomServices> GetRoomServices() override {
        return made<services::IRoomServices>("RoomServices", logged<services::RoomServices>("RoomServices"));
    }
    std::shared_ptr<services::ITextChatServices> GetTextChatServices() override {
        return made<services::ITextChatServices>("TextChatServices",
                                                 logged<services::TextChatServices>("TextChatServices"));
    }
    std::shared_ptr<services::ISpeakerServices> GetSpeakerServices() override {
        return made<services::ISpeakerServices>("SpeakerServices",
                                                logged<services::SpeakerServices>("SpeakerServices"));
    }
    std::shared_ptr<services::boundary::IServerAPI> GetServerAPI() override {
        return made<services::boundary::IServerAPI>("ServerAPI",
                                                    logged<services::boundary::ServerAPI>("ServerAPI"));
    }
    // Uses the base factory, which invents no default: if no settings were set beforehand the
    // result is null and Initialize fails, as the first test shows. The object is not wrapped, so
    // it has a "make" entry but no "init".
    std::shared_ptr<services::Settings> GetSettings() override {
        return made("Settings", Session::GetSettings());
    }
    std::shared_ptr<services::IResourceServices> GetResourceServices() override {
        return made<services::IResourceServices>("ResourceServices",
                                                 logged<services::ResourceServices>("ResourceServices"));
    }
    std::shared_ptr<services::Resources> GetResources() override {
        return made("Resources", Session::GetResources());
    }
    std::shared_ptr<services::IMicCamServices> GetMicCamServices() override {
        return made<services::IMicCamServices>("MicCamServices",
                                               logged<services::MicCamServices>("MicCamServices"));
    }
    std::shared_ptr<services::IExternalInterfaceServices> GetExternalInterfaceServices() override {
        return made<services::IExternalInterfaceServices>(
            "ExternalInterfaceServices",
            logged<services::ExternalInterfaceServices>("ExternalInterfaceServices"));
    }
    // Logged as "API", the name of the session's property, not that of the class. Like Settings
    // and Resources it has no "init" entry.
    std::shared_ptr<roomapi::HalvexAPI> GetHalvexAPI() override {
        return made("API", Session::GetHalvexAPI());
    }
};

// Each test has a store of its own and a device with two cameras.
class SessionTest : public ::testing::Test {
protected:
    // Both are set before a test can make a session, so the real store and the real cameras are
    // not touched.
    SessionTest() {
        platform::setStoreLocation(storeDir.path());
        platform::CameraProvider::setInstance(&cameras);
    }
    // The body runs before the members are destroyed, so the provider pointer is cleared while the
    // cameras still exist.
    ~SessionTest() override {
        platform::CameraProvider::setInstance(nullptr);
        platform::setStoreLocation(QString());
    }

    // Gives a fully initialised session that shares the fixture's settings object, so a test can
    // change a setting afterwards and watch it arrive. The microphone source yields null, so no
    // real device is needed.
    std::unique_ptr<ProbeSession> initialized() {
        auto s = std::make_unique<ProbeSession>();
        s->set_Settings(settings);
        s->setMicrophoneSource([] { return nullptr; });
        s->Initialize();
        return s;
    }

    // A new directory for each test, removed with the fixture; an identifier saved by one test
    // cannot be found by another.
    QTemporaryDir storeDir;
    // Two devices, named "0" and "1", the fewest with which cycling and wrapping round can be
    // seen.
    platform::FakeCameraProvider cameras{2};
    std::shared_ptr<services::Settings> settings = std::make_shared<services::Settings>();
};

// Settings come seventh in the making order. The throw there does not undo the six already set,
// and all that follows, including the hand-over of the session and the identifier, does not
// happen.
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
    // These six stay set after the failure.
    EXPECT_NE(session.BLL(), nullptr);
    EXPECT_NE(session.AssetServices(), nullptr);
    EXPECT_EQ(session.RoomServices(), session.roomServices.get());
    EXPECT_NE(session.TextChatServices(), nullptr);
    EXPECT_NE(session.SpeakerServices(), nullptr);
    EXPECT_NE(session.ServerAPI(), nullptr);
    // From here on the components come after Settings in the order, so they were never made.
    EXPECT_EQ(session.ResourceServices(), nullptr);
    EXPECT_EQ(session._Resources(), nullptr);
    EXPECT_EQ(session.MicCamServices(), nullptr);
    EXPECT_EQ(session.ExternalInterfaceServices(), nullptr);
    EXPECT_EQ(session.API(), nullptr);
    // No service was handed the session.
    EXPECT_EQ(session.roomServices->session(), nullptr);
    EXPECT_TRUE(session.SessionID().isEmpty());
}

TEST_F(SessionTest, InitializeMakesThenInitialisesInItsOrderThroughTheFactories) {
    LoggingSession session;
    session.set_Settings(settings);
    session.setMicrophoneSource([] { return nullptr; });
    session.Initialize();
    // Twelve makes come first, then nine inits: Settings, Resources and the room API have no init
    // step. With the phases apart, a service being initialised can rely on the other parts having
    // been made. Moving an init up among the makes would break that.
    const QStringList expected{
        "make BLL", "make AssetServices", "make RoomServices", "make TextChatServices",
        "make SpeakerServices", "make ServerAPI", "make Settings", "make ResourceServices", "make Resources",
        "make MicCamServices", "make ExternalInterfaceServices", "make API",
        // The older client first: the business-logic service needs its callback object.
        "init ServerAPI", "init BLL", "init AssetServices", "init RoomServices", "init TextChatServices",
        "init SpeakerServices", "init ResourceServices", "init MicCamServices",
        "init ExternalInterfaceServices"};
    EXPECT_EQ(session.log, expected);
}

// Components and plain state differ here: a null component is an error that leaves the old one in
// place, while the screen name and the room API may go back to null.
TEST_F(SessionTest, ComponentsRefuseNullAndKeepTheirValueStateAcceptsIt) {
    auto session = initialized();
    struct Case {
        const char* name;
        std::function<void()> writeNull;
        // An untyped pointer, so that components of unrelated types fit in one table; only its
        // identity is compared.
        std::function<const void*()> read;
    };
    Session& s = *session;
    // The lambdas hold a reference to the session, which lives to the end of the test.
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
        // Without a value to begin with, "unchanged" below would prove nothing.
        ASSERT_NE(before, nullptr);
        try {
            c.writeNull();
            ADD_FAILURE() << "no error";
        } catch (const services::errors::SetPropertyNullError& e) {
            // The name is searched for with its quotes, so that the whole property name has to
            // match and not part of a longer one.
            EXPECT_TRUE(e.message().contains(QStringLiteral("'%1'").arg(QLatin1String(c.name))));
        }
        // The setter has to refuse before it stores; one that stored first and then threw would
        // fail here.
        EXPECT_EQ(c.read(), before);
    }
    // Null is written twice, once over the initial value and once over a real name, so the
    // clearing of a set value is covered too.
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
    // Added before Initialize, since that is when the identifier is taken and a report would be
    // sent.
    first->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, "id"},
                            [&](platform::Event& e) {
                                if (static_cast<platform::PropertyChangeEvent&>(e).property == "SessionID")
                                    ++reports;
                            });
    first->set_Settings(settings);
    first->setMicrophoneSource([] { return nullptr; });
    first->Initialize();
    const QString id = first->SessionID();
    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12 with hyphens, and anchored at both
    // ends, so surrounding braces would not pass.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
            .match(id)
            .hasMatch())
        << id.toStdString();
    EXPECT_EQ(reports, 0);
    // The next room entry reads the same identifier, also from a store read anew from the device.
    platform::SharedStore::resetInstance();
    // The store in memory has been dropped, so an equal identifier means the first session wrote
    // it to the device and the second read it instead of making a new one.
    EXPECT_EQ(initialized()->SessionID(), id);
    EXPECT_EQ(platform::SharedStore::instance().record(Session::STORE_NAME).value(Session::SESSION_ID_KEY),
              id);
}

TEST_F(SessionTest, SettingsAreBoundOneWayToTheObjectHeldAtInitialize) {
    // Set before Initialize to show that binding copies the values already there. 12.7 arrives as
    // 12: the fraction is cut off, where rounding would give 13.
    settings->setVideoFPS(12.7);
    auto session = initialized();
    roomapi::HalvexAPI& api = *session->API();
    // This and the quality, silence timeout and exit address below are untouched defaults, carried
    // over when the binding was made.
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 22);
    EXPECT_EQ(api.PublishingSvcs()->VideoFPS(), 12);
    EXPECT_EQ(api.PublishingSvcs()->VideoQuality(), 75);
    EXPECT_EQ(api.PublishingSvcs()->MicSilenceTimeout(), -1);
    EXPECT_EQ(api.CommandSvcs()->ExitRoomUrl(), "/");

    // Changes made after Initialize reach the API at once, with no further call on the session.
    settings->setMicrophoneRate(44);
    settings->setMicrophoneSilenceLevel(0.25);
    settings->setVideoBandwidth(64000);
    settings->setExitRoomUrl(QStringLiteral("https://example.org/"));
    settings->setPlaybackStartTime(42);
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 44);
    EXPECT_DOUBLE_EQ(api.PublishingSvcs()->MicSilenceLevel(), 0.25);
    EXPECT_EQ(api.PublishingSvcs()->VideoBandwidth(), 64000);
    EXPECT_EQ(api.CommandSvcs()->ExitRoomUrl(), "https://example.org/");
    // The two ends have different names: the playback start time of the settings drives the
    // recording start offset of the API.
    EXPECT_DOUBLE_EQ(api.PlaybackSvcs()->RecordingStartOffset(), 42);

    // A settings object set afterwards is not followed; the first still is.
    auto other = std::make_shared<services::Settings>();
    other->setMicrophoneRate(11);
    session->set_Settings(other);
    other->setMicrophoneRate(8);
    // Neither the 11 the new object came with nor its change to 8 arrives; the 44 from the first
    // object stands.
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 44);
    // The fixture still holds the first object, and its bindings outlast its replacement in the
    // session: 16 arrives.
    settings->setMicrophoneRate(16);
    EXPECT_EQ(api.PublishingSvcs()->MicRate(), 16);
}

TEST_F(SessionTest, CamerasCycleThroughTheCameraServiceAndNothingIsAttachedUnconnected) {
    auto session = initialized();
    roomapi::PublishingServices& publishing = *session->API()->PublishingSvcs();
    // The connection handler ran at once with "not connected".
    EXPECT_EQ(publishing.Mic(), nullptr);
    EXPECT_EQ(publishing.Cam(), nullptr);
    // With no camera attached yet, the default still counts as the current one.
    EXPECT_TRUE(session->isDefaultCamera());
    // Camera 0 counts as current, so the first switch goes to "1", the next wraps round to "0",
    // and the third is back at "1". The camera is set even though the API is not connected.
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
    // Feeds a row in as the server's room state would: null as the old record and a full new one
    // mean an insert. The row's key is its ID as text.
    auto add = [&](const QString& table, std::initializer_list<Value::Member> fields) {
        const Value record = Value::object(fields);
        room.UpdateState(0, table, record[QStringLiteral("ID")].toString(), Value::null(), record);
    };
    // The channel and stream rows come first because the queue row refers to both by ID.
    add("ChatChannel", {{"ID", 1}, {"Name", "Main"}});
    add("FMSStream", {{"ID", 1}, {"Name", "main"}});
    add("SpeakersQueue", {{"ID", 1}, {"ChatChannelID", 1}, {"FMSStreamID", 1}});
    // The cast gives null unless the room builds its queue rows from the services' own class,
    // which this line thereby checks as well.
    auto* queue = qobject_cast<services::MySpeakersQueue*>(room.DefaultSpeakersQueue());
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->RemainingSpeakersList()->count(), 0);
    // Indexed by the number of speakers added; entry 0 is filler. The first speaker and the next
    // one are left out, so n speakers leave n - 2: none for 1 or 2, one for 3, two for 4.
    const int remaining[] = {0, 0, 0, 1, 2};
    for (int n = 1; n <= 4; ++n) {
        // The member goes in before the speaker row that points to it: speaker 103 refers to
        // member 13.
        add("RoomMember", {{"ID", 10 + n}, {"Name", QStringLiteral("M%1").arg(n)}});
        add("Speaker",
            {{"ID", 100 + n}, {"RoomMemberID", 10 + n}, {"SpeakersQueueID", 1}, {"SpeakerPosition", n}});
        SCOPED_TRACE(n);
        ASSERT_EQ(queue->RemainingSpeakersList()->count(), remaining[n]);
        // Speakers 101 and 102 are the first and the next, so the list starts at 103 and keeps the
        // queue's order.
        for (int i = 0; i < remaining[n]; ++i)
            EXPECT_EQ(queue->RemainingSpeakersList()->at(i)->ID(), 103 + i);
    }
    // Null for both records deletes the row. Of 102, 103 and 104 the first two move up and 104
    // alone remains. The stored positions are still 2, 3 and 4, so it is the order that counts and
    // not the number.
    room.UpdateState(0, "Speaker", QStringLiteral("101"), Value::null(), Value::null());
    ASSERT_EQ(queue->RemainingSpeakersList()->count(), 1);
    EXPECT_EQ(queue->RemainingSpeakersList()->at(0)->ID(), 104);
}

// Covers two ways of having nobody to eject: a session never initialised, whose room API is null,
// and an initialised one that never connected. Getting to the end shows that neither call throws.
TEST_F(SessionTest, EjectMeWithoutARoomOrMemberSendsNothing) {
    ProbeSession bare;
    bare.ejectMe(); // no room API at all
    auto session = initialized();
    session->ejectMe(); // never connected, no member row
    // The call must not open a connection either, so the state is still the initial one.
    EXPECT_EQ(session->API()->State(), roomapi::HalvexAPI::DISCONNECTED);
}

} // namespace
