// The resources gateway's one call, in the reply format the resources loader reads.
#include "GatewayFixture.h"

using namespace standin::gateways;
using namespace standin::gateways::testing;

namespace {
class ResourcesGatewayTest : public GatewayTest {};
} // namespace

TEST_F(ResourcesGatewayTest, AnswersTheLocaleBundleAsTypedRecords) {
    services.resources().setBundle("fr_FR",
                                   {"Halvex",
                                    {{"RoomTitleLabel_Text", "Salle"},
                                     {"RoomTitleLabel_Text", "Salon"}, // a repeated key is sent as is
                                     {"EjectUserButton_Label", ""}}});
    for (ObjectEncoding encoding : {ObjectEncoding::Amf3, ObjectEncoding::Amf0}) {
        SCOPED_TRACE(encoding == ObjectEncoding::Amf3 ? "AMF3" : "AMF0");
        const Answer a = call(ResourcesGateway::GET_LOCALE_RESOURCES, {Value::null(), "fr_FR"}, encoding);
        ASSERT_TRUE(a.ok) << a.fault.description.toStdString();
        const Value& bundle = a.result;
        EXPECT_EQ(bundle.className(), ResourcesGateway::BUNDLE_CLASS);
        EXPECT_EQ(bundle["Locale"], Value("fr_FR"));
        EXPECT_EQ(bundle["Name"], Value("Halvex"));
        const Value pairs = bundle["Resources"];
        ASSERT_EQ(pairs.size(), 3);
        EXPECT_EQ(pairs.at(0).className(), ResourcesGateway::PAIR_CLASS);
        EXPECT_EQ(pairs.at(0)["Key"], Value("RoomTitleLabel_Text"));
        EXPECT_EQ(pairs.at(1)["Value"], Value("Salon"));
        EXPECT_EQ(pairs.at(2)["Value"], Value(""));
    }
    // The built-in bundles, and a client file name given or not.
    const Answer de = call(ResourcesGateway::GET_LOCALE_RESOURCES, {"Room.swf", "de_DE"});
    ASSERT_TRUE(de.ok);
    EXPECT_EQ(de.result["Resources"].at(0)["Value"], Value("Raum"));
}

TEST_F(ResourcesGatewayTest, FaultsForAnUnknownLocaleOrAMissingOne) {
    const Answer unknown = call(ResourcesGateway::GET_LOCALE_RESOURCES, {Value::null(), "xx_XX"});
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.fault.level, "error");
    EXPECT_EQ(unknown.fault.code, "Server.ResourceNotFound");
    EXPECT_EQ(unknown.fault.description, "No resources for locale 'xx_XX'");

    const Answer none = call(ResourcesGateway::GET_LOCALE_RESOURCES, {Value::null(), Value::null()});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.fault.code, "Server.Call.Failed");
}
