// The device snapshots of the older services.
#include "services/MicrophoneInfo.h"
#include "services/CameraInfo.h"

#include "platform/core/PropertyChangeEvent.h"

#include <gtest/gtest.h>

// The info is a snapshot: it copies the microphone's values when it is built, so the rate has to
// be set before that to appear here.
TEST(MicrophoneInfo, CopiesTheMicrophoneAndNotifiesOnlyWhatChanged) {
    auto mic = std::make_shared<platform::media::Microphone>("Built-in", 2);
    mic->setRate(16);
    services::MicrophoneInfo info(mic);
    EXPECT_EQ(info.name(), "Built-in");
    EXPECT_EQ(info.index(), 2);
    EXPECT_EQ(info.rate(), 16);
    EXPECT_EQ(info.gain(), platform::media::Microphone::kDefaultGain);
    EXPECT_FALSE(info.loopBack());
    EXPECT_FALSE(info.HasAudio());

    QStringList changed;
    info.addEventListener("propertyChange", platform::ListenerKey{&changed, "p"}, [&](platform::Event& e) {
        changed.append(static_cast<platform::PropertyChangeEvent&>(e).property);
    });
    // Changes only the device. The info picks it up in Refresh(), which reports the gain alone
    // because the other values are the same.
    mic->setGain(80);
    info.Refresh();
    EXPECT_EQ(changed, QStringList{"gain"});

    info.setLoopBack(true);
    EXPECT_TRUE(info.loopBack());
    info.setLoopBack(false);
    EXPECT_FALSE(info.loopBack());
}

// As with the microphone, the mode is set first and copied on construction, and HasImage() starts
// out false.
TEST(CameraInfo, CopiesTheCamerasMode) {
    auto cam = std::make_shared<platform::media::Camera>("Front", 1);
    cam->setMode(320, 240, 12);
    services::CameraInfo info(cam);
    EXPECT_EQ(info.name(), "Front");
    EXPECT_EQ(info.index(), 1);
    EXPECT_EQ(info.width(), 320);
    EXPECT_EQ(info.height(), 240);
    EXPECT_EQ(info.fps(), 12);
    EXPECT_FALSE(info.HasImage());
}
