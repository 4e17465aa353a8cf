#include "FakeSession.h"
#include "ServicesGatewayFixture.h"

#include "platform/resources/ResourceManager.h"
#include "services/ResourceServices.h"
#include "services/Resources.h"
#include "services/events/ResourceEvent.h"
#include "standin/gateways/ResourcesGateway.h"

namespace services::testing {
namespace {

using standin::gateways::ResourcesGateway;

class ResourceServicesTest : public ServicesGatewayTest {
protected:
    void SetUp() override {
        ServicesGatewayTest::SetUp();
        // The manager is a process-wide instance, so bundles of an earlier test must go before the
        // registry binds to it. The session is filled before the loader receives it.
        platform::ResourceManager::resetInstance();
        registry = std::make_shared<Resources>(); // bound to the fresh bundles
        Logger::Initialize(settings);
        session.set_Settings(settings);
        session.set_Resources(registry);
        loader.Initialize(session);
        loader.addEventListener(events::ResourceEvent::LOADED, {this, "loaded"}, [this](platform::Event& e) {
            loaded << static_cast<events::ResourceEvent&>(e).Locale;
        });
    }
    void TearDown() override {
        // The session and the fixture let go of the registry before the manager it is bound to is
        // reset.
        session.set_Resources(nullptr);
        registry.reset();
        platform::ResourceManager::resetInstance();
        ServicesGatewayTest::TearDown();
    }

    std::shared_ptr<Resources> registry;
    FakeSession session;
    ResourceServices loader;
    QStringList loaded;
};

TEST_F(ResourceServicesTest, TwoLocalesTwoCallsTwoBundlesLoadedInReplyOrder) {
    // The first call's answer comes late, so the replies arrive in the other order.
    gateways.scripts().set(ResourcesGateway::GET_LOCALE_RESOURCES, CallScript::delay(500).onlyOnce());
    // Both calls go out without waiting for each other: de_DE is answered while en_US is held back
    // until the virtual clock moves 500 ms.
    loader.LoadResources({"en_US", "de_DE"});
    ASSERT_TRUE(waitFor([&] { return loaded.size() == 1; }));
    EXPECT_EQ(loaded, QStringList({"de_DE"}));
    clock.advance(500);
    ASSERT_TRUE(waitFor([&] { return loaded.size() == 2; }));
    EXPECT_EQ(loaded, QStringList({"de_DE", "en_US"}));

    const auto calls = gateways.calls().matching(ResourcesGateway::GET_LOCALE_RESOURCES);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].arguments, QList<Value>({nullptr, "en_US"}));
    EXPECT_EQ(calls[1].arguments, QList<Value>({nullptr, "de_DE"}));

    auto& bundles = platform::ResourceManager::instance();
    EXPECT_TRUE(bundles.hasResourceBundle("en_US", "Halvex"));
    EXPECT_TRUE(bundles.hasResourceBundle("de_DE", "Halvex"));
    EXPECT_EQ(registry->RoomTitleLabel_Text()->Value(), "Room");
    bundles.setLocaleChain({"de_DE", "en_US"});
    // Same registry, new text: with de_DE ahead in the chain "Room" becomes "Raum" without a
    // reload.
    EXPECT_EQ(registry->RoomTitleLabel_Text()->Value(), "Raum");
    EXPECT_EQ(registry->ExitRoomButton_Label()->Value(), "Raum verlassen");
    EXPECT_TRUE(registry->LoginWindow_Title()->Value().isNull());
}

TEST_F(ResourceServicesTest, RepliesOfOtherNamesAndRepeatedKeys) {
    gateways.resources().setBundle("fr_FR", {"Other", {{"RoomTitleLabel_Text", "Salle"}}});
    gateways.resources().setBundle(
        "it_IT", {"Halvex", {{"RoomTitleLabel_Text", "Prima"}, {"RoomTitleLabel_Text", "Stanza"}}});
    loader.LoadResources({"fr_FR", "it_IT"});
    ASSERT_TRUE(waitFor([&] { return loaded.size() == 2; }));
    auto& bundles = platform::ResourceManager::instance();
    EXPECT_TRUE(bundles.hasResourceBundle("fr_FR", "Other"));
    bundles.setLocaleChain({"fr_FR", "it_IT"});
    // fr_FR is first in the chain but has the key in a bundle named Other, so the lookup moves on
    // to it_IT. There the key occurs twice and the later entry, "Stanza", wins over "Prima".
    EXPECT_EQ(registry->RoomTitleLabel_Text()->Value(), "Stanza");
}

TEST_F(ResourceServicesTest, NoLocaleOpensTheConnectionAndCallsNothing) {
    loader.LoadResources({});
    // Leaves time for an unwanted call to show up before the zero is checked.
    settle();
    EXPECT_EQ(gateways.calls().size(), 0);
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(ResourceServicesTest, ABadReplyAddsNothingAndIsLoggedOnce) {
    gateways.scripts().set(
        ResourcesGateway::GET_LOCALE_RESOURCES,
        CallScript::answerWith(Value::typedObject(
            "ResourceBundleInfo", {{"Locale", "en_US"}, {"Name", "Halvex"}, {"Resources", nullptr}})));
    loader.LoadResources({"en_US"});
    ASSERT_TRUE(waitFor([&] { return records(LogRecord::Kind::Error).size() == 1; }));
    EXPECT_EQ(records(LogRecord::Kind::Error).first().argument(2), Value("Variable 'Resources' is null."));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_FALSE(platform::ResourceManager::instance().hasResourceBundle("en_US", "Halvex"));

    // A malformed one, likewise.
    gateways.scripts().set(ResourcesGateway::GET_LOCALE_RESOURCES,
                           CallScript::answerWith(Value::object({{"Resources", Value::array({42})}})));
    loader.LoadResources({"en_US"});
    // Records add up over the test, so the second bad reply makes 2. The number 42 in place of an
    // entry is a FormatError, unlike the null list before.
    ASSERT_TRUE(waitFor([&] { return records(LogRecord::Kind::Error).size() == 2; }));
    EXPECT_EQ(records(LogRecord::Kind::Error).at(1).argument(1), Value("FormatError"));
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(ResourceServicesTest, AFaultGoesToTheDefaultHandler) {
    loader.LoadResources({"xx_XX"}); // the stand-in has no such bundle
    // A fault is logged as a general error, in the name:'value' form, and not as an error record.
    ASSERT_TRUE(waitFor([&] { return records(LogRecord::Kind::GeneralError).size() == 1; }));
    EXPECT_TRUE(
        records(LogRecord::Kind::GeneralError).first().argument(0).toString().startsWith("level:'error', "));
}

} // namespace
} // namespace services::testing
