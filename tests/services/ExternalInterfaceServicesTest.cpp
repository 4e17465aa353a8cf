// The page bridge of the older services: "HXEvent" only while EnableJavaScriptInterface is on.
#include "LegacyFakes.h"

#include "platform/runtime/PageBridge.h"
#include "services/ExternalInterfaceServices.h"

#include <gtest/gtest.h>

using namespace legacytest;

TEST(ExternalInterfaceServices, RoomReadyReachesThePageOnlyWhenSwitchedOnAndInAPage) {
    FakeSession session;
    services::ExternalInterfaceServices bridge;
    bridge.Initialize(session);

    // With no page bridge installed the call must simply return.
    bridge.OnRoomReady(); // no page at all
    platform::RecordingPageBridge page;
    platform::RecordingPageBridge::Scope installed(page);
    bridge.OnRoomReady(); // switched off (the default)
    EXPECT_TRUE(page.calls.isEmpty());

    // Changed after Initialize and still effective, so the setting has to be read at each call.
    session.settings->setEnableJavaScriptInterface(true);
    // A bridge may be installed while no page can be reached; that counts as having no page.
    page.available = false;
    bridge.OnRoomReady();
    EXPECT_TRUE(page.calls.isEmpty());

    page.available = true;
    bridge.OnRoomReady();
    // A single call shows that the earlier attempts were dropped and not kept for later.
    ASSERT_EQ(page.calls.size(), 1);
    EXPECT_EQ(page.calls[0].function, "HXEvent");
    EXPECT_EQ(page.calls[0].args,
              (QVariantList{QVariantMap{{"type", "RoomReady"}, {"bubbles", false}, {"cancelable", false}}}));
}

TEST(ExternalInterfaceServices, WithoutInitializeNothingIsSent) {
    platform::RecordingPageBridge page;
    platform::RecordingPageBridge::Scope installed(page);
    // The switch lives in the session's settings, so without a session nothing goes out even
    // though a page bridge is installed.
    services::ExternalInterfaceServices bridge;
    bridge.OnRoomReady();
    EXPECT_TRUE(page.calls.isEmpty());
}
