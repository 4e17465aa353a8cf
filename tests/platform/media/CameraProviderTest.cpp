/*
 * Checks that the shared camera provider starts out with no cameras, and that a fake installed in
 * its place serves cameras by position, with nullptr for unknown names.
 */
#include "platform/media/FakeCameraProvider.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(CameraProvider, DefaultHasNoCamerasAndFakesCanBeInstalled) {
    EXPECT_TRUE(CameraProvider::instance().cameraNames().isEmpty());
    EXPECT_EQ(CameraProvider::instance().camera("0"), nullptr);

    FakeCameraProvider fake(2, 320, 240);
    CameraProvider::setInstance(&fake);
    EXPECT_EQ(CameraProvider::instance().cameraNames(), QStringList({"0", "1"}));
    auto second = CameraProvider::instance().camera("1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "1");
    EXPECT_EQ(second->width(), 320);
    EXPECT_EQ(second->height(), 240);
    EXPECT_EQ(CameraProvider::instance().camera("2"), nullptr);
    EXPECT_EQ(CameraProvider::instance().camera("front"), nullptr);

    // The fake lives on the stack, so it must be uninstalled before the test ends. Passing nullptr
    // brings back the empty default.
    CameraProvider::setInstance(nullptr);
    EXPECT_TRUE(CameraProvider::instance().cameraNames().isEmpty());
}

} // namespace
