/*
 * Checks how Fault turns the different bodies of a failed call into level, code, description and
 * details, and how a fault made locally builds the same fields into its raw value. Code that
 * handles faults can thus read either kind in the same way.
 */
#include "platform/remoting/Fault.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace platform::remoting;
using platform::amf::Value;

// Members that are absent or null become empty text, except the level, which falls back to
// "error". A bare string has no code and becomes the description.
TEST(Fault, ReadsTheFaultShapesGatewaysSend) {
    const struct {
        const char* name;
        Value body;
        QString level, code, description, details;
    } cases[] = {
        {"classic status object",
         Value::object({{"level", "error"},
                        {"code", "Server.Processing"},
                        {"description", "It broke"},
                        {"details", "at line 3"},
                        {"type", "Exception"},
                        {"line", 3}}),
         "error", "Server.Processing", "It broke", "at line 3"},
        {"messaging-layer error object",
         Value::typedObject("flex.messaging.messages.ErrorMessage", {{"faultCode", "Server.Call.Failed"},
                                                                     {"faultString", "No such service"},
                                                                     {"faultDetail", "stack"}}),
         "error", "Server.Call.Failed", "No such service", "stack"},
        {"warning without details", Value::object({{"level", "warning"}, {"code", "C"}}), "warning", "C", "",
         ""},
        {"no level is an error", Value::object({{"code", "C"}, {"description", Value::null()}}), "error", "C",
         "", ""},
        {"bare text", Value("gateway down"), "error", "", "gateway down", ""},
        {"null", Value::null(), "error", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Fault f = Fault::fromValue(c.body);
        EXPECT_EQ(f.level, c.level);
        EXPECT_EQ(f.code, c.code);
        EXPECT_EQ(f.description, c.description);
        EXPECT_EQ(f.details, c.details);
        // An object body must be kept as the very same node, not as an equal copy, so extra
        // members such as "type" and "line" stay reachable. Text and null have no node identity
        // and are exempt.
        EXPECT_TRUE(f.raw.isSameNode(c.body) || !c.body.isComplex());
    }
}

TEST(Fault, MadeFaultCarriesItsFieldsInOrder) {
    const Fault f = Fault::make("error", codes::CallFailed, "HTTP: Status 500", "http://127.0.0.1/gw");
    // Compares a list, so the order of the keys counts as well as their names.
    EXPECT_EQ(f.raw.keys(), (QStringList{"level", "code", "description", "details"}));
    EXPECT_EQ(f.raw["description"], Value("HTTP: Status 500"));
    EXPECT_EQ(f.raw["details"], Value("http://127.0.0.1/gw"));
}
