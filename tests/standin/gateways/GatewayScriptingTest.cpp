// What tests of the clients script: faults, other results, late, held and lost replies.
#include "support/Wait.h"

#include "GatewayFixture.h"

using namespace standin::gateways;
using namespace standin::gateways::testing;

namespace {
class GatewayScriptingTest : public GatewayTest {};
} // namespace

TEST_F(GatewayScriptingTest, FaultsAndResultsReplaceTheServiceAnswer) {
    services.scripts().set(
        AssetsGateway::GET_FILES,
        CallScript::fault("Server.Processing", "Database down", "at GetFiles", "error").onlyOnce());
    services.scripts().set(
        ResourcesGateway::GET_LOCALE_RESOURCES,
        CallScript::answerWith(Value::object({{"Locale", "en_US"}, {"Resources", Value::null()}})));

    const Answer faulted = call(AssetsGateway::GET_FILES, {"lobby"});
    EXPECT_FALSE(faulted.ok);
    EXPECT_EQ(faulted.fault.level, "error");
    EXPECT_EQ(faulted.fault.code, "Server.Processing");
    EXPECT_EQ(faulted.fault.description, "Database down");
    EXPECT_EQ(faulted.fault.details, "at GetFiles");
    // Once only: the next call is served.
    EXPECT_TRUE(call(AssetsGateway::GET_FILES, {"lobby"}).ok);

    const Answer odd = call(ResourcesGateway::GET_LOCALE_RESOURCES, {Value::null(), "en_US"});
    ASSERT_TRUE(odd.ok);
    EXPECT_TRUE(odd.result["Resources"].isNull());
    EXPECT_TRUE(
        call(ResourcesGateway::GET_LOCALE_RESOURCES, {Value::null(), "en_US"}).result["Resources"].isNull());
    EXPECT_EQ(services.calls().matching(AssetsGateway::GET_FILES).size(), 2);
}

TEST_F(GatewayScriptingTest, DelayedRepliesComeInVirtualTime) {
    services.scripts().set(LoggerGateway::LOG_ERROR, CallScript::delay(2000));
    auto a = start(LoggerGateway::LOG_ERROR, {1, "Error", "late", Value::null()});
    ASSERT_TRUE(testsupport::waitFor([&] { return services.heldCount() == 1; }, kWaitMs));
    // Received and kept at once; only the answer waits.
    EXPECT_EQ(services.logRecords().size(), 1);
    clock.advance(1999);
    testsupport::runFor(20);
    EXPECT_FALSE(a->done);
    clock.advance(1);
    ASSERT_TRUE(wait(a));
    EXPECT_TRUE(a->ok);
    EXPECT_EQ(services.heldCount(), 0);
}

TEST_F(GatewayScriptingTest, StalledRepliesWaitForReleaseAndDroppedOnesNeverCome) {
    services.scripts().set(AssetsGateway::ADD_WEB_URL, CallScript::stall().onlyOnce());
    auto stalled = start(AssetsGateway::ADD_WEB_URL, {"lobby", "http://example.org/late"});
    ASSERT_TRUE(testsupport::waitFor([&] { return services.heldCount() == 1; }, kWaitMs));
    // Other calls go on meanwhile.
    EXPECT_TRUE(call(AssetsGateway::GET_WEB_URLS, {"lobby"}).ok);
    EXPECT_FALSE(stalled->done);
    services.releaseHeld();
    ASSERT_TRUE(wait(stalled));
    ASSERT_TRUE(stalled->ok);
    EXPECT_EQ(stalled->result["Url"], Value("http://example.org/late"));

    // A dropped reply: the client hears of a failed call, though the server did the work.
    services.scripts().set(AssetsGateway::ADD_WEB_URL, CallScript::drop());
    const Answer dropped = call(AssetsGateway::ADD_WEB_URL, {"lobby", "http://example.org/lost"});
    EXPECT_FALSE(dropped.ok);
    EXPECT_EQ(dropped.fault.code, platform::remoting::codes::CallFailed);
    EXPECT_EQ(services.assets().room("lobby")->webUrls.size(), 2);
    EXPECT_EQ(services.heldCount(), 0);
}

TEST_F(GatewayScriptingTest, UploadsAreScriptedUnderTheirOwnName) {
    services.scripts().set(GatewayServices::UPLOAD_OPERATION, CallScript::fault("", "disk full").onlyOnce());
    const QByteArray type = "multipart/form-data; boundary=b";
    const QByteArray body =
        "--b\r\nContent-Disposition: form-data; name=\"ticket\"\r\n\r\nlobby\r\n"
        "--b\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"a.txt\"\r\n\r\n"
        "x\r\n--b--\r\n";
    const HttpResult faulted = post(services.uploadUrl(), type, body);
    EXPECT_EQ(faulted.status, 500);
    EXPECT_EQ(faulted.body, "disk full");
    EXPECT_EQ(services.assets().room("lobby"), nullptr);
    EXPECT_EQ(post(services.uploadUrl(), type, body).status, 200);

    services.scripts().set(GatewayServices::UPLOAD_OPERATION, CallScript::drop());
    const HttpResult dropped = post(services.uploadUrl(), type, body);
    EXPECT_TRUE(dropped.finished);
    EXPECT_NE(dropped.error, QNetworkReply::NoError);
    EXPECT_EQ(services.uploads().size(), 3); // sent once, not again by the client
}
