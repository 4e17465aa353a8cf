#include "FakeAlertPresenter.h"
#include "FakeSession.h"
#include "ServicesGatewayFixture.h"

#include "platform/core/ErrorEvents.h"
#include "platform/core/PropertyChangeEvent.h"
#include "platform/rtmp/AddressResolver.h"
#include "services/FileReference.h"
#include "services/HXAssetServices.h"
#include "services/boundary/AssetsService.h"
#include "standin/gateways/AssetsGateway.h"

#include <QTcpServer>
#include <QTemporaryDir>

namespace services::testing {
namespace {

using boundary::AssetsService;
using standin::gateways::AssetsGateway;

constexpr const char* kRoom = "lounge";

class AssetServicesTest : public ServicesGatewayTest {
protected:
    // The base SetUp() runs first because the settings and gateways used here come from it. The
    // session gets its settings and API before a test hands it to Initialize(). The listener notes
    // each changed property by name, so tests can check both which lists changed and how often.
    void SetUp() override {
        ServicesGatewayTest::SetUp();
        gateways.addRoom(kRoom, kRoom); // the app names its room by name in the upload's ticket
        Logger::Initialize(settings);
        session.set_Settings(settings);
        session.setAPI(api);
        assets.addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, "change"},
                                [this](platform::Event& e) {
                                    changes << static_cast<platform::PropertyChangeEvent&>(e).property;
                                });
    }

    // The room API names the room once a connect was asked for (to a port where nothing listens).
    void enterRoom() {
        // Listening without a port number makes the system pick a free one, and closing the server
        // leaves that port with no listener. The connect therefore gets nowhere, yet RoomName() is
        // set straight away, which is all these tests need.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        api->setConnString(QStringLiteral("rtmp://127.0.0.1:%1/Production/").arg(port));
        api->ConnectAnonymous(kRoom, "Ann");
        ASSERT_EQ(api->RoomName(), kRoom);
    }
    qsizetype countOf(const QString& operation) const { return callCount(operation); }
    // Needs at least one matching call, since last() on an empty list is invalid; wait for the
    // call or its effect first.
    QList<Value> lastArguments(const QString& operation) const {
        return gateways.calls().matching(operation).last().arguments;
    }

    std::shared_ptr<roomapi::HalvexAPI> api = std::make_shared<roomapi::HalvexAPI>();
    FakeSession session;
    // Declared after the session, so it is destroyed before it.
    HXAssetServices assets;
    QStringList changes;
};

TEST_F(AssetServicesTest, ListsAreReadFromTheGatewayByRoomName) {
    gateways.assets().addFile(kRoom, "plan.pdf", "application/pdf", "pdf");
    gateways.assets().addVideo(kRoom, "Intro", "intro_stream");
    gateways.assets().addWebUrl(kRoom, "https://example.org/");
    assets.Initialize(session);
    enterRoom();
    // Initialize() reports one change and entering the room adds none. The record is then cleared
    // so that the wait below counts just the three replies.
    EXPECT_EQ(changes, QStringList({"_AssetsService"}));
    changes.clear();
    const auto oldFiles = assets.Files();

    assets.UpdateFiles();
    assets.UpdateVideos();
    assets.UpdateWebUrls();
    // The replies may come in any order, so the number of changes is awaited and not a certain
    // name.
    ASSERT_TRUE(waitFor([&] { return changes.size() == 3; }));
    EXPECT_NE(assets.Files(), oldFiles) << "a reply replaces the list as a whole";
    ASSERT_EQ(assets.Files()->size(), 1);
    EXPECT_EQ(assets.Files()->at(0).FileName, "plan.pdf");
    EXPECT_EQ(assets.Files()->at(0).FileUrl, gateways.fileUrl(kRoom, "plan.pdf"));
    ASSERT_EQ(assets.Videos()->size(), 1);
    EXPECT_EQ(assets.Videos()->at(0).StreamName, "intro_stream");
    ASSERT_EQ(assets.WebUrls()->size(), 1);
    EXPECT_EQ(assets.WebUrls()->at(0).Url, "https://example.org/");
    EXPECT_EQ(lastArguments(AssetsService::GET_FILES), QList<Value>({kRoom}));
}

TEST_F(AssetServicesTest, BeforeTheFirstConnectCallsCarryNoRoomName) {
    assets.Initialize(session);
    assets.UpdateFiles();
    ASSERT_TRUE(waitFor([&] { return countOf(AssetsService::GET_FILES) == 1; }));
    // The argument is still passed, as null; it is neither left out nor sent as an empty string.
    EXPECT_EQ(lastArguments(AssetsService::GET_FILES), QList<Value>({nullptr}));
}

TEST_F(AssetServicesTest, AddedWebPageIsAppendedAndARemovalRereads) {
    assets.Initialize(session);
    enterRoom();
    int added = 0;
    const auto list = assets.WebUrls();
    // Listens on the list itself, because an add changes its contents without replacing the
    // property.
    list->addEventListener(roomapi::CollectionChangeEvent::COLLECTION_CHANGE, {this, "added"},
                           [&](platform::Event&) { ++added; });
    assets.UploadWebUrl("https://example.org/a");
    ASSERT_TRUE(waitFor([&] { return added == 1; }));
    EXPECT_EQ(assets.WebUrls(), list) << "an add changes the list in place";
    EXPECT_EQ(countOf(AssetsService::GET_WEB_URLS), 0);
    EXPECT_EQ(lastArguments(AssetsService::ADD_WEB_URL), QList<Value>({kRoom, "https://example.org/a"}));

    assets.RemoveWebUrl(list->at(0));
    ASSERT_TRUE(waitFor([&] { return changes.contains("WebUrls"); }));
    // The removal does not edit the list at hand: the gateway is asked again, and its answer, now
    // empty, becomes the new list.
    EXPECT_EQ(countOf(AssetsService::GET_WEB_URLS), 1);
    EXPECT_EQ(assets.WebUrls()->size(), 0);
    const QList<Value> removeArgs = lastArguments(AssetsService::REMOVE_WEB_URL);
    ASSERT_EQ(removeArgs.size(), 2);
    // The entry travels as a typed object, so the gateway sees its class name and not just a bare
    // set of fields.
    EXPECT_EQ(removeArgs[1].className(), "WebUrlInfo");
}

TEST_F(AssetServicesTest, FaultOfLevelErrorShowsOneAlertAndKeepsTheList) {
    FakeAlertPresenter presenter;
    gateways.assets().addFile(kRoom, "a.png", "image/png", "png");
    assets.Initialize(session);
    enterRoom();
    assets.UpdateFiles();
    // One file is loaded first, so a list kept after the fault can be told from one that was
    // emptied.
    ASSERT_TRUE(waitFor([&] { return assets.Files()->size() == 1; }));
    const auto before = assets.Files();
    changes.clear();

    gateways.scripts().set(AssetsService::GET_FILES, CallScript::fault("Server.Processing", "No files today",
                                                                       "at AssetsService.GetFiles"));
    assets.UpdateFiles();
    ASSERT_TRUE(waitFor([&] { return records(LogRecord::Kind::GeneralError).size() == 1; }));
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    // The alert joins description and details with a line break, while the log record below also
    // carries level and code, each field followed by a comma and a blank.
    EXPECT_EQ(presenter.last()->text(), "No files today\r\nat AssetsService.GetFiles");
    EXPECT_EQ(assets.Files(), before);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(records(LogRecord::Kind::GeneralError).first().argument(0),
              Value("level:'error', code:'Server.Processing', description:'No files today', "
                    "details:'at AssetsService.GetFiles', "));

    // Another level is only recorded.
    gateways.scripts().set(AssetsService::GET_FILES,
                           CallScript::fault("Server.Busy", "Later", "", QStringLiteral("warning")));
    // Clears the alert state left by the first fault, so the unchanged dialog count below depends
    // on the level alone.
    foundation::util::Alert::resetForTests();
    assets.UpdateFiles();
    ASSERT_TRUE(waitFor([&] { return records(LogRecord::Kind::GeneralError).size() == 2; }));
    EXPECT_EQ(presenter.dialogs.size(), 1u);
}

TEST_F(AssetServicesTest, AMalformedReplyChangesNoListAndIsLogged) {
    assets.Initialize(session);
    const auto before = assets.Files();
    // The call itself succeeds but returns an object where a list is due, so this ends as an Error
    // record and not as the GeneralError of a fault.
    gateways.scripts().set(AssetsService::GET_FILES,
                           CallScript::answerWith(Value::object({{"not", "a list"}})));
    assets.UpdateFiles();
    ASSERT_TRUE(waitFor([&] { return records(LogRecord::Kind::Error).size() == 1; }));
    EXPECT_EQ(records(LogRecord::Kind::Error).first().argument(1), Value("FormatError"));
    EXPECT_EQ(assets.Files(), before);
}

TEST_F(AssetServicesTest, UploadPostsTheFileAndTheTicketThenRereadsOnlyItsList) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("notes.txt");
    {
        // The inner block closes the file, so its bytes are on disk before the upload reads them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello, room");
    }
    assets.Initialize(session);
    enterRoom();
    FileReference file(path);

    assets.UploadFile(file);
    // The reread follows the upload, so seeing this call means that the gateway already has the
    // file.
    ASSERT_TRUE(waitFor([&] { return countOf(AssetsService::GET_FILES) == 1; }));
    ASSERT_EQ(gateways.uploads().size(), 1);
    const auto& upload = gateways.uploads().first();
    EXPECT_EQ(upload.ticket, QString(kRoom));
    EXPECT_EQ(upload.fileName, QString("notes.txt"));
    // "hello, room" is 5 letters, a comma, a blank and 4 letters: 11 bytes.
    EXPECT_EQ(upload.size, 11);
    EXPECT_EQ(upload.status, 200);
    // The logged call shows only that the request arrived; the reply that fills the list needs its
    // own wait.
    ASSERT_TRUE(waitFor([&] { return assets.Files()->size() == 1; }));
    EXPECT_EQ(assets.Files()->at(0).FileName, "notes.txt");
    settle();
    EXPECT_EQ(countOf(AssetsService::GET_VIDEOS), 0);
    EXPECT_EQ(countOf(AssetsService::GET_WEB_URLS), 0);

    assets.UploadVideo(file);
    ASSERT_TRUE(waitFor([&] { return countOf(AssetsService::GET_VIDEOS) == 1; }));
    settle();
    // Still the one reread from the first upload: sending a video leaves the file list alone.
    EXPECT_EQ(countOf(AssetsService::GET_FILES), 1);
    EXPECT_EQ(gateways.uploads().size(), 2);
}

TEST_F(AssetServicesTest, AFailedUploadRereadsNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.bin");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // The file's 4096 bytes are over this limit of 1024, so the gateway turns the upload down.
    gateways.setMaxUploadBytes(1024);
    assets.Initialize(session);
    enterRoom();
    FileReference file(path);
    int statuses = 0;
    file.addEventListener(platform::HTTPStatusEvent::HTTP_STATUS, {this, "status"},
                          [&](platform::Event&) { ++statuses; });
    assets.UploadFile(file);
    // The status event marks the end of the refused upload; settle() then leaves time for a reread
    // that must not come.
    ASSERT_TRUE(waitFor([&] { return statuses == 1; }));
    settle();
    EXPECT_EQ(countOf(AssetsService::GET_FILES), 0);
}

// The default assets address names port 80; the address resolver maps it onto the stand-in.
TEST_F(AssetServicesTest, DefaultAddressOnPort80ReachesTheGatewayThroughTheResolver) {
    // A fresh Settings object supplies the default address in place of the one the fixture set.
    settings->setManageAssetsGatewayUrl(Settings().ManageAssetsGatewayUrl());
    ASSERT_EQ(QUrl(settings->ManageAssetsGatewayUrl()).port(), 80);
    const quint16 port = gateways.port();
    // Only port 80 is redirected, to the gateway's port; the host and other ports pass through
    // unchanged. The mapping has to be in place before the first call goes out.
    platform::rtmp::AddressResolver::Scope mapped([port](const QString& host, quint16 p) {
        return platform::rtmp::AddressResolver::Endpoint{host, p == 80 ? port : p};
    });
    assets.Initialize(session);
    assets.UpdateFiles();
    ASSERT_TRUE(waitFor([&] { return countOf(AssetsService::GET_FILES) == 1; }));
}

TEST_F(AssetServicesTest, BaseServiceDoesNothing) {
    AssetServices base;
    base.Initialize(session);
    FileReference file("/nonexistent");
    base.UpdateFiles();
    base.UploadFile(file);
    base.UploadWebUrl("https://example.org/");
    base.RemoveVideo({});
    // The base class says yes to uploads although its upload calls do nothing, so these flags do
    // not show that a service is connected.
    EXPECT_TRUE(base.CanUploadFiles() && base.CanUploadVideos() && base.CanUploadWebUrls());
    // The lists exist from the start and are empty, so callers need no null check; the next line
    // shows that two services do not share one.
    EXPECT_EQ(base.Files()->size() + base.Videos()->size() + base.WebUrls()->size(), 0);
    EXPECT_NE(base.Files(), AssetServices().Files());
    settle();
    EXPECT_EQ(gateways.calls().size(), 0);
}

} // namespace
} // namespace services::testing
