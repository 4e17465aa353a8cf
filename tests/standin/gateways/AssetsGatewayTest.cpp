// The assets gateway's seven calls over one room's lists, as the asset service makes them.
#include "GatewayFixture.h"

using namespace standin::gateways;
using namespace standin::gateways::testing;

namespace {
// An empty subclass gives these tests a suite name of their own while the set-up stays in the
// shared fixture.
class AssetsGatewayTest : public GatewayTest {};
} // namespace

TEST_F(AssetsGatewayTest, WebPagesAreAddedListedAndRemovedPerRoom) {
    const Answer added = call(AssetsGateway::ADD_WEB_URL, {"lobby", "http://example.org/a"});
    ASSERT_TRUE(added.ok) << added.fault.description.toStdString();
    EXPECT_EQ(added.result.className(), AssetsGateway::WEB_URL_CLASS);
    EXPECT_EQ(added.result["Url"], Value("http://example.org/a"));
    ASSERT_TRUE(call(AssetsGateway::ADD_WEB_URL, {"lobby", "http://example.org/b"}).ok);
    // The page in a second room shows later that a removal in the lobby leaves other rooms alone.
    ASSERT_TRUE(call(AssetsGateway::ADD_WEB_URL, {"lounge", "http://example.org/c"}).ok);

    Answer lobby = call(AssetsGateway::GET_WEB_URLS, {"lobby"});
    ASSERT_TRUE(lobby.ok);
    ASSERT_EQ(lobby.result.size(), 2);
    // Pages are listed in the order they were added, so index 1 is the second one. After the first
    // is removed, the same page is found at index 0.
    EXPECT_EQ(lobby.result.at(1)["Url"], Value("http://example.org/b"));

    // The record the client got back is what it removes by.
    const Answer removed = call(AssetsGateway::REMOVE_WEB_URL, {"lobby", added.result});
    ASSERT_TRUE(removed.ok);
    EXPECT_EQ(removed.result["ID"], added.result["ID"]);
    lobby = call(AssetsGateway::GET_WEB_URLS, {"lobby"});
    ASSERT_EQ(lobby.result.size(), 1);
    EXPECT_EQ(lobby.result.at(0)["Url"], Value("http://example.org/b"));
    EXPECT_EQ(call(AssetsGateway::GET_WEB_URLS, {"lounge"}).result.size(), 1);
    // A room without assets has empty lists.
    const Answer empty = call(AssetsGateway::GET_VIDEOS, {"nowhere"});
    ASSERT_TRUE(empty.ok);
    // The type is checked as well as the size, so the answer has to be an empty list and not some
    // other value without elements.
    EXPECT_TRUE(empty.result.isArray());
    EXPECT_EQ(empty.result.size(), 0);
}

TEST_F(AssetsGatewayTest, FilesAndVideosComeWithAddressesThatServeThem) {
    // Files and videos go straight into the store, because the gateway calls used here can list
    // and remove them but not add them.
    services.assets().addFile("lobby", "slides.png", "image/png", "PNGDATA");
    services.assets().addFile("lobby", "notes.txt", "text/plain", "hello");
    services.assets().addVideo("lobby", "Intro", "intro");

    // This call uses AMF0 while the others keep the default AMF3, so class names and fields of a
    // record are checked in both encodings.
    const Answer files = call(AssetsGateway::GET_FILES, {"lobby"}, ObjectEncoding::Amf0);
    ASSERT_TRUE(files.ok);
    ASSERT_EQ(files.result.size(), 2);
    const Value png = files.result.at(0);
    EXPECT_EQ(png.className(), AssetsGateway::FILE_CLASS);
    EXPECT_EQ(png["FileName"], Value("slides.png"));
    // The address is the public base, a fixed path, the room and the file name. The request below
    // fetches exactly this address, so the listing and the file serving must agree on it.
    EXPECT_EQ(png["FileUrl"], Value(services.publicBase() + "/Assets/ByName/lobby/slides.png"));
    EXPECT_EQ(png["ThumbnailUrl"], png["FileUrl"]); // a picture is its own thumbnail
    EXPECT_EQ(files.result.at(1)["ThumbnailUrl"], Value(""));
    const HttpResult served = get(QUrl(png["FileUrl"].toString()));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, "PNGDATA");

    const Answer videos = call(AssetsGateway::GET_VIDEOS, {"lobby"});
    ASSERT_EQ(videos.result.size(), 1);
    EXPECT_EQ(videos.result.at(0)["VideoName"], Value("Intro"));
    EXPECT_EQ(videos.result.at(0)["StreamName"], Value("intro"));
    ASSERT_TRUE(call(AssetsGateway::REMOVE_VIDEO, {"lobby", videos.result.at(0)}).ok);
    EXPECT_EQ(call(AssetsGateway::GET_VIDEOS, {"lobby"}).result.size(), 0);

    ASSERT_TRUE(call(AssetsGateway::REMOVE_FILE, {"lobby", png}).ok);
    // Removing the file must also stop it from being served. The record read earlier still holds
    // the address to try.
    EXPECT_EQ(get(QUrl(png["FileUrl"].toString())).status, 404);
}

TEST_F(AssetsGatewayTest, RefusedCallsAreFaultsThatChangeNothing) {
    services.assets().addWebUrl("lobby", "http://example.org/a");
    // A complete record whose ID is not in the room, so the refusal is due to the lookup and not
    // to the record's form.
    const Value stranger = Value::typedObject("WebUrlInfo", {{"ID", "999"}, {"Url", "http://x"}});
    // The code depends on the kind of refusal: arguments of the wrong form give
    // Server.Call.Failed, an ID that is not found gives Server.ResourceNotFound, and an address
    // that is not accepted gives Server.Processing. A single blank counts as an empty address, and
    // kMaxUrlLength + 1 is the shortest length that is too long.
    struct Case {
        const char* what;
        QString operation;
        QList<Value> args;
        const char* code;
    } cases[] = {
        // Before the room API's first connect the client has no room name to send.
        {"no room name", AssetsGateway::GET_FILES, {Value::null()}, "Server.Call.Failed"},
        {"empty room name", AssetsGateway::GET_WEB_URLS, {""}, "Server.Call.Failed"},
        {"unknown id", AssetsGateway::REMOVE_WEB_URL, {"lobby", stranger}, "Server.ResourceNotFound"},
        {"record without id",
         AssetsGateway::REMOVE_FILE,
         {"lobby", Value::object({{"FileName", "a"}})},
         "Server.Call.Failed"},
        {"not a record", AssetsGateway::REMOVE_VIDEO, {"lobby", "intro"}, "Server.Call.Failed"},
        {"empty address", AssetsGateway::ADD_WEB_URL, {"lobby", " "}, "Server.Processing"},
        {"address too long",
         AssetsGateway::ADD_WEB_URL,
         {"lobby", QString(AssetStore::kMaxUrlLength + 1, 'a')},
         "Server.Processing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = call(c.operation, c.args);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.fault.code, c.code) << a.fault.description.toStdString();
    }
    // The page added at the start is still the only one, so neither the refused removals nor the
    // refused additions touched the list.
    EXPECT_EQ(services.assets().room("lobby")->webUrls.size(), 1);
}
