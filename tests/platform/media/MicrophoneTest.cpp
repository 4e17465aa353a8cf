/*
 * Checks the microphone's rates, capture, gain and activity reports against a synthetic tone in
 * virtual time. The fixture sets up the clock, then counts samples, keeps the loudest one and logs
 * activity changes as the microphone signals them. Sound flows only while a consumer is attached,
 * so the tests add the user first, then advance the clock and look at the totals.
 */
#include "platform/core/TestClock.h"
#include "platform/media/ActivityEvent.h"
#include "platform/media/SyntheticMicrophone.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::media;

namespace {

TEST(Microphone, RatesAreTheClassicOnes) {
    struct Case {
        int asked, kHz, hz;
    };
    // Rates off the list settle on a listed one: 48 gives 44, 12 gives 11 and 0 gives 5. The kHz
    // figure is a label, not the exact rate: 5 means 5512 Hz.
    const Case cases[] = {{5, 5, 5512},    {8, 8, 8000},    {11, 11, 11025}, {16, 16, 16000}, {22, 22, 22050},
                          {44, 44, 44100}, {48, 44, 44100}, {12, 11, 11025}, {0, 5, 5512}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        SyntheticMicrophone mic;
        mic.setRate(c.asked);
        EXPECT_EQ(mic.rate(), c.kHz);
        EXPECT_EQ(mic.sampleRate(), c.hz);
    }
}

// A chunk-level view of what the microphone hears, in virtual time.
struct MicFixture : ::testing::Test {
    TestClock clock;
    // Comes before the microphone, so virtual time is in place for the microphone's whole life.
    TestClock::Scope scope{clock};
    // What the listeners write to outlives the microphone: its last report comes as the user goes.
    std::vector<bool> activity;
    qint64 samples = 0;
    int peak = 0;
    SyntheticMicrophone mic;
    QObject user;

    MicFixture() {
        mic.addEventListener(ActivityEvent::ACTIVITY, ListenerKey{&user, "activity"}, [this](Event& e) {
            activity.push_back(static_cast<ActivityEvent&>(e).activating);
        });
        QObject::connect(&mic, &Microphone::samplesCaptured, &user,
                         [this](const QByteArray& pcm, int, qint64) {
                             samples += pcm.size() / 2;
                             const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
                             // Two bytes make one sample. The peak is kept as int because the
                             // magnitude of -32768 does not fit in 16 bits.
                             for (qsizetype i = 0; i < pcm.size() / 2; ++i)
                                 peak = std::max(peak, std::abs(int(s[i])));
                         });
    }
};

TEST_F(MicFixture, CapturesAToneAtItsRateWhileUsed) {
    mic.setRate(22);
    clock.advance(1000);
    EXPECT_EQ(samples, 0);
    EXPECT_EQ(mic.activityLevel(), -1);

    mic.addConsumer(&user);
    clock.advance(1000);
    // The tolerance is 442 samples, about 20 ms of sound, for a chunk still unfinished at either
    // end.
    EXPECT_NEAR(samples, 22050, 22050 / 50 + 1);
    EXPECT_NEAR(peak, 16384, 200) << "tone at half scale, gain 50";
    EXPECT_NEAR(mic.activityLevel(), 50, 1);

    // Gain scales (100 doubles, clipped at full scale); 0 silences.
    peak = 0;
    mic.setGain(100);
    clock.advance(100);
    EXPECT_NEAR(peak, 32767, 200);
    mic.setGain(0);
    clock.advance(100);
    EXPECT_EQ(mic.activityLevel(), 0);

    mic.removeConsumer(&user);
    EXPECT_FALSE(mic.isCapturing());
    // -1 means not capturing, unlike the 0 of a silenced microphone that is still in use.
    EXPECT_EQ(mic.activityLevel(), -1);
}

TEST_F(MicFixture, ActivityFollowsTheSilenceLevelAndTimeout) {
    mic.setSilenceLevel(20, 500);
    mic.addConsumer(&user);
    clock.advance(100);
    EXPECT_TRUE(mic.isActive());
    EXPECT_EQ(activity, std::vector<bool>{true});

    // Quieter than the silence level: still active until the time-out has passed.
    mic.setToneLevel(0.1);
    // 400 ms of quiet is inside the 500 ms time-out; the next 200 ms make it 600 and end the
    // activity.
    clock.advance(400);
    EXPECT_TRUE(mic.isActive());
    clock.advance(200);
    EXPECT_FALSE(mic.isActive());
    EXPECT_EQ(activity, (std::vector<bool>{true, false}));

    // Loud again: active at once.
    mic.setToneLevel(0.5);
    clock.advance(40);
    EXPECT_EQ(activity, (std::vector<bool>{true, false, true}));
}

TEST_F(MicFixture, SilenceLevelsZeroAndHundredAndTheDefaultTimeout) {
    mic.setSilenceLevel(0, -1);
    EXPECT_EQ(mic.silenceTimeout(), Microphone::kDefaultSilenceTimeout);
    mic.setToneLevel(0);
    mic.addConsumer(&user);
    clock.advance(3000);
    EXPECT_TRUE(mic.isActive()) << "level 0: active whatever it hears";

    mic.setSilenceLevel(100, 0);
    mic.setToneLevel(1);
    mic.setGain(100);
    clock.advance(100);
    EXPECT_FALSE(mic.isActive()) << "level 100: never active";
    EXPECT_EQ(activity, (std::vector<bool>{true, false}));
}

} // namespace
