/*
 * Checks the order in which cameras are handed out, the default position and the aspect ratio,
 * using fake providers with a chosen number of cameras. A CameraUtils keeps a position that moves
 * on with getCamera(), and it asks either the provider it was given or the one installed globally.
 * Tests that install a provider must remove it again, because the provider is a local object.
 */
#include "foundation/util/CameraUtils.h"
#include "platform/media/FakeCameraProvider.h"

#include <gtest/gtest.h>

using foundation::util::CameraUtils;

namespace {

// Gives a missing camera a name, so one text comparison covers both a camera and null.
QString nameOf(const std::shared_ptr<platform::Camera>& camera) {
    return camera ? camera->name() : QStringLiteral("none");
}

struct CycleCase {
    int cameras;
    // True in all the cases, even without cameras, since the position starts at the default.
    bool defaultBeforeAnyGet;
    // Each getCamera() in turn: the camera it returns, then isDefaultCamera() after it.
    std::vector<std::pair<const char*, bool>> steps;
};

class CameraCycleTest : public ::testing::TestWithParam<CycleCase> {};

} // namespace

TEST_P(CameraCycleTest, CyclesThroughTheCamerasByPosition) {
    const CycleCase& c = GetParam();
    platform::FakeCameraProvider provider(c.cameras);
    CameraUtils cameras(&provider);
    EXPECT_EQ(cameras.getCameraCount(), c.cameras);
    EXPECT_EQ(cameras.isDefaultCamera(), c.defaultBeforeAnyGet);
    int i = 0;
    for (const auto& [expected, isDefault] : c.steps) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(nameOf(cameras.getCamera()), QString::fromLatin1(expected));
        // Describes the position after the get has moved it on, not the camera just returned. With
        // two cameras the first get returns "1" and moves to 0, so the answer is false; the second
        // returns "0" and moves back to 1, so it is true.
        EXPECT_EQ(cameras.isDefaultCamera(), isDefault);
    }
}

// With one camera the starting position 1 lies beyond the last, so "0" is returned and the
// position stays off the default.
INSTANTIATE_TEST_SUITE_P(
    Counts, CameraCycleTest,
    ::testing::Values(CycleCase{0, true, {{"none", true}, {"none", true}}},
                      CycleCase{1, true, {{"0", false}, {"0", false}, {"0", false}}},
                      // Two cameras start at the default position 1, the front camera.
                      CycleCase{2, true, {{"1", false}, {"0", true}, {"1", false}, {"0", true}}}),
    [](const auto& info) { return std::to_string(info.param.cameras) + "cameras"; });

TEST(CameraUtils, DefaultCameraMovesThePositionToTheDefault) {
    platform::FakeCameraProvider provider(2);
    CameraUtils cameras(&provider);
    cameras.getCamera(); // camera 1
    cameras.getCamera(); // camera 0
    // Returns the default camera wherever the position was and counts as a get, so the next
    // getCamera() gives "0".
    EXPECT_EQ(nameOf(cameras.getDefaultCamera()), "1");
    EXPECT_FALSE(cameras.isDefaultCamera());
    EXPECT_EQ(nameOf(cameras.getCamera()), "0");

    platform::FakeCameraProvider none(0);
    CameraUtils noCameras(&none);
    EXPECT_EQ(noCameras.getDefaultCamera(), nullptr);
    EXPECT_TRUE(noCameras.isDefaultCamera());
}

TEST(CameraUtils, CountIsTakenAgainAtEachGet) {
    platform::FakeCameraProvider two(2);
    platform::CameraProvider::setInstance(&two);
    CameraUtils cameras; // follows the installed provider
    EXPECT_EQ(nameOf(cameras.getCamera()), "1");
    EXPECT_EQ(nameOf(cameras.getCamera()), "0");
    EXPECT_EQ(nameOf(cameras.getCamera()), "1");

    // A camera goes away: the position beyond the last one wraps to 0.
    platform::FakeCameraProvider one(1);
    platform::CameraProvider::setInstance(&one);
    EXPECT_EQ(cameras.getCameraCount(), 1);
    EXPECT_EQ(nameOf(cameras.getCamera()), "0");
    // The providers end with this test, so the global pointer must not keep referring to one.
    platform::CameraProvider::setInstance(nullptr);
}

TEST(CameraUtils, AspectRatio) {
    platform::FakeCameraProvider wide(2, 1280, 720);
    // A height of 0 gives no usable ratio, so 1 is expected in place of a division by zero.
    platform::FakeCameraProvider flat(1, 640, 0);
    platform::FakeCameraProvider none(0);

    EXPECT_DOUBLE_EQ(CameraUtils::getAspectRatio(CameraUtils(&wide).getCamera()), 1280.0 / 720.0);
    EXPECT_DOUBLE_EQ(CameraUtils::getAspectRatio(CameraUtils(&flat).getCamera()), 1.0);

    // Without a camera: the one a new CameraUtils picks on the device, or 1 when there is none.
    platform::CameraProvider::setInstance(&wide);
    EXPECT_DOUBLE_EQ(CameraUtils::getAspectRatio(), 1280.0 / 720.0);
    platform::CameraProvider::setInstance(&none);
    EXPECT_DOUBLE_EQ(CameraUtils::getAspectRatio(), 1.0);
    platform::CameraProvider::setInstance(nullptr);
}
