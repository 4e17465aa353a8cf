// The older speaker service's state machine on streams that record what it does, in virtual time.
#include "LegacyFakes.h"

#include "../foundation/FakeAlertPresenter.h"
#include "platform/core/Error.h"
#include "platform/core/TestClock.h"
#include "services/ErrorServices.h"
#include "services/SpeakerServices.h"
#include "services/boundary/ServerAPI.h"
#include "services/events/LoginEvent.h"

#include <gtest/gtest.h>

using namespace legacytest;
using services::SpeakerServices;
using services::events::LoginEvent;
namespace status = platform::rtmp::status;

namespace {

// Joins a speaker service to a fake session and two fake streams. Tests raise login events on the
// API object and stream reports on the fakes, then look at the state, the call log, the events and
// the alerts.
class SpeakerServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        services::ErrorServices::resetForTests();
        // The session needs its API object before the speaker is initialised with that session,
        // since the login events that drive the speaker are dispatched on this object.
        session.serverAPI = api;
        api->Initialize(session);
        // The service owns the streams it gets from here; the fixture keeps plain pointers to
        // them. Once the service has released its streams, play and pub must not be used until the
        // factory has set them again.
        speaker.setStreamFactory([this](platform::rtmp::NetConnection*, bool publishing) {
            auto s = std::make_unique<FakeSpeakerStream>(log, publishing);
            (publishing ? pub : play) = s.get();
            return s;
        });
        speaker.Initialize(session);
        // The event type is part of the listener key, so the four registrations of this one
        // fixture stay distinct.
        for (const QString& type :
             {SpeakerServices::VIDEO_START, SpeakerServices::VIDEO_END,
              SpeakerServices::VIDEO_BROADCAST_START, SpeakerServices::VIDEO_BROADCAST_END})
            speaker.addEventListener(type, platform::ListenerKey{this, type.toUtf8()},
                                     [this](platform::Event& e) { events.append(e.type); });
    }

    void raiseOnClient(const QString& type, bool playback = false) {
        LoginEvent e(type, playback);
        api->dispatchEvent(e);
    }
    void login() { raiseOnClient(LoginEvent::LOGIN_SUCCESS); }
    // Logged in, then speaking (PUBLISHING), with the log and events of the way there dropped.
    void speaking() {
        login();
        speaker.StartSpeaking();
        pub->report(status::PublishStart);
        // A failed ASSERT leaves this helper but not the test that called it. In that case the log
        // and the events are not cleared either, and later failures in the same test may just
        // follow from this one.
        ASSERT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISHING);
        log.clear();
        events.clear();
    }
    QString lastAlert() const { return alerts.last() ? alerts.last()->text() : QString(); }

    // Members are built in this order and destroyed in reverse, so virtual time is in force before
    // the speaker exists and until after it is gone. The session and the API object outlive the
    // speaker in the same way.
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    FakeAlertPresenter alerts;
    FakeSession session;
    std::shared_ptr<services::boundary::ServerAPI> api = std::make_shared<services::boundary::ServerAPI>();
    QStringList log; // before the service, which logs its streams' release when it goes
    SpeakerServices speaker;
    FakeSpeakerStream* play = nullptr;
    FakeSpeakerStream* pub = nullptr;
    QStringList events;
};

} // namespace

TEST_F(SpeakerServicesTest, ServerLoginPlaysTheSpeakersStreamLive) {
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::DOING_NOTHING);
    // Video is switched off before the login and audio is left alone, so the checks below can tell
    // whether the setting affects video only.
    session.settings->setReceiveWebcam(false);
    login();
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PLAYING);
    ASSERT_TRUE(play && pub);
    EXPECT_EQ(speaker._PlayNetStream(), play);
    EXPECT_TRUE(log.contains("play play speakers -1")) << log.join(" | ").toStdString();
    // Login may log more than one receiveVideo call, and the last one decides how the stream is
    // left.
    EXPECT_EQ(log.filter("receiveVideo").last(), "play receiveVideo false");
    EXPECT_EQ(log.filter("receiveAudio").last(), "play receiveAudio true");
    EXPECT_NE(play->client, nullptr);
    EXPECT_NE(pub->client, nullptr);
    EXPECT_FALSE(speaker.IsSpeaking());
}

TEST_F(SpeakerServicesTest, SpeakingGoesThroughPublishingAndBackToPlaying) {
    login();
    log.clear();
    speaker.StartSpeaking();
    // Receiving stops and the publication is asked for before StartSpeaking returns.
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STARTING);
    // Comparing the whole log also fixes the order: both receive calls are switched off before the
    // publish request goes out.
    EXPECT_EQ(log, (QStringList{"play receiveAudio false", "play receiveVideo false",
                                "pub publish speakers append"}));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(speaker.IsSpeaking());

    // StartSpeaking only asks for the publication. The stream's report is what moves the state to
    // PUBLISHING and raises the event.
    pub->report(status::PublishStart);
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISHING);
    EXPECT_EQ(events,
              QStringList{SpeakerServices::VIDEO_BROADCAST_START}); // no camera attached, all the same
    EXPECT_TRUE(speaker.IsSpeaking());

    log.clear();
    speaker.StopSpeaking();
    // Stopping works in two steps as well: the stream is closed at once, but the user counts as
    // speaking until the unpublish report arrives.
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STOPPING);
    EXPECT_TRUE(speaker.IsSpeaking());
    EXPECT_EQ(log, QStringList{"pub close"});

    pub->report(status::UnpublishSuccess);
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PLAYING);
    // Skips the "pub close" entry, which was checked above.
    EXPECT_EQ(log.mid(1), (QStringList{"play receiveAudio true", "play receiveVideo true"}));
    EXPECT_EQ(events, QStringList{SpeakerServices::VIDEO_BROADCAST_START}); // no end without a camera
    EXPECT_TRUE(alerts.dialogs.empty());
}

// Broadcast start and end follow SendWebcam; the end needs a camera on the publish stream.
TEST_F(SpeakerServicesTest, BroadcastEventsFollowTheCameraAndSendWebcam) {
    // One combination of camera and setting, with the broadcast events that a full round of
    // speaking must raise. With the setting on but no camera, for example, the start is raised and
    // the end is not.
    struct Case {
        bool camera;
        bool sendWebcam;
        QStringList events;
    };
    const Case cases[] = {
        {false, true, {SpeakerServices::VIDEO_BROADCAST_START}},
        {true, true, {SpeakerServices::VIDEO_BROADCAST_START, SpeakerServices::VIDEO_BROADCAST_END}},
        {true, false, {}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera << ", SendWebcam " << c.sendWebcam);
        // Each case has its own session, API object and service, so nothing carries over from the
        // case before. The fixture's speaker doesn't hear these logins, because they are
        // dispatched on another API object.
        FakeSession s;
        auto client = std::make_shared<services::boundary::ServerAPI>();
        s.serverAPI = client;
        client->Initialize(s);
        s.settings->setSendWebcam(c.sendWebcam);
        if (c.camera)
            s.micCam->cam =
                std::make_unique<services::CameraInfo>(std::make_shared<platform::media::Camera>("cam", 0));
        // Declared before the service for the same reason as the fixture's log: the streams still
        // write to it when the service goes.
        QStringList streamLog;
        SpeakerServices sp;
        FakeSpeakerStream* publish = nullptr;
        sp.setStreamFactory([&](platform::rtmp::NetConnection*, bool publishing) {
            auto st = std::make_unique<FakeSpeakerStream>(streamLog, publishing);
            if (publishing)
                publish = st.get();
            return st;
        });
        sp.Initialize(s);
        QStringList seen;
        for (const QString& type :
             {SpeakerServices::VIDEO_BROADCAST_START, SpeakerServices::VIDEO_BROADCAST_END})
            sp.addEventListener(type, platform::ListenerKey{&seen, type.toUtf8()},
                                [&](platform::Event& e) { seen.append(e.type); });
        LoginEvent e(LoginEvent::LOGIN_SUCCESS);
        client->dispatchEvent(e);
        // The camera reaches the publish stream at login, before any speaking, and only if
        // SendWebcam is on. In the third case a camera is present but stays unattached, so no
        // event follows.
        EXPECT_EQ(publish->camera != nullptr, c.camera && c.sendWebcam);
        sp.StartSpeaking();
        publish->report(status::PublishStart);
        sp.StopSpeaking();
        publish->report(status::UnpublishSuccess);
        EXPECT_EQ(sp.CurrentState(), SpeakerServices::PLAYING);
        EXPECT_EQ(seen, c.events);
    }
}

TEST_F(SpeakerServicesTest, SelectedMicrophoneGetsTheSettingsAndIsAttached) {
    auto mic = std::make_shared<platform::media::Microphone>("mic", 0);
    session.micCam->mic = std::make_unique<services::MicrophoneInfo>(mic);
    // The three values differ from the defaults in Settings (22, 0.0 and -1), so a microphone set
    // up from the defaults would fail the checks. They are set before the login, which is when
    // they are applied.
    session.settings->setMicrophoneRate(16);
    session.settings->setMicrophoneSilenceLevel(7);
    session.settings->setMicrophoneSilenceTimeout(500);
    login();
    EXPECT_EQ(pub->microphone, mic);
    EXPECT_EQ(mic->rate(), 16);
    EXPECT_EQ(mic->silenceLevel(), 7);
    EXPECT_EQ(mic->silenceTimeout(), 500);
}

TEST_F(SpeakerServicesTest, StopWhilePublishStartsWaitsForThePublishReport) {
    login();
    speaker.StartSpeaking();
    // A stop at this point is remembered but not carried out. The state stays PUBLISH_STARTING and
    // nothing is closed until the publish report comes, and that report then leads straight to
    // PUBLISH_STOPPING.
    speaker.StopSpeaking();
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STARTING);
    EXPECT_FALSE(log.contains("pub close"));
    pub->report(status::PublishStart);
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STOPPING);
    EXPECT_TRUE(log.contains("pub close"));
}

TEST_F(SpeakerServicesTest, ResetStreamRestartsWhatTheStateDoes) {
    login();
    log.clear();
    speaker.ResetStream();
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PLAYING);
    // While playing, a reset needs no report from the stream: receiving is switched off and on
    // again within the call.
    EXPECT_EQ(log, (QStringList{"play receiveAudio false", "play receiveVideo false",
                                "play receiveAudio true", "play receiveVideo true"}));

    speaker.StartSpeaking();
    pub->report(status::PublishStart);
    log.clear();
    // While publishing, the reset only closes the stream. Publishing again has to wait for the
    // unpublish report.
    speaker.ResetStream();
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STOPPING);
    pub->report(status::UnpublishSuccess);
    // The desired state is still PUBLISHING, so it publishes again.
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STARTING);
    EXPECT_EQ(log, (QStringList{"pub close", "pub publish speakers append"}));
    EXPECT_TRUE(alerts.dialogs.empty());
}

TEST_F(SpeakerServicesTest, UnpublishReportWhilePlayingIsARefusedChange) {
    login();
    pub->report(status::UnpublishSuccess);
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PLAYING);
    // The alert is compared as a whole, so a change to its wording in the service needs the same
    // change here.
    EXPECT_EQ(lastAlert(), "ChangState request from 0 to 2 Failed");
}

TEST_F(SpeakerServicesTest, UnpublishTheUserDidNotAskForEndsInPlaying) {
    speaking();
    // The same report that is refused while playing is accepted here. Unlike after ResetStream,
    // the service doesn't publish again: the desired state drops to PLAYING too, and the stream,
    // having ended already, is not closed.
    pub->report(status::UnpublishSuccess);
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PLAYING);
    EXPECT_EQ(speaker.DesiredState(), SpeakerServices::PLAYING);
    EXPECT_FALSE(log.contains("pub close"));
    EXPECT_TRUE(alerts.dialogs.empty());
}

TEST_F(SpeakerServicesTest, TickReportsVideoOnEveryTickAndItsEndOnce) {
    login();
    clock.advance(1000);
    EXPECT_TRUE(events.isEmpty()); // no frames yet
    // Nothing announces the new frame rate; the service notices it at its next tick. Three events
    // in 750 ms fit a tick of 250 ms.
    play->fps = 12;
    clock.advance(750);
    EXPECT_EQ(events, QStringList(3, SpeakerServices::VIDEO_START));
    events.clear();
    play->fps = 0;
    // Several ticks pass in this second, yet the end is reported once, because it marks the change
    // from frames to no frames.
    clock.advance(1000);
    EXPECT_EQ(events, QStringList{SpeakerServices::VIDEO_END});

    // While the user speaks the tick says nothing.
    speaker.StartSpeaking();
    pub->report(status::PublishStart);
    events.clear();
    play->fps = 12;
    clock.advance(1000);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SpeakerServicesTest, BeforeALoginSpeakingFailsAndTheStateStays) {
    // The call fails but still leaves its mark: the desired state is already PUBLISHING while the
    // current state has not moved. ResetStream, unlike the other two calls, must not throw here.
    EXPECT_THROW(speaker.StartSpeaking(), platform::Error);
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::DOING_NOTHING);
    EXPECT_EQ(speaker.DesiredState(), SpeakerServices::PUBLISHING);
    EXPECT_THROW(speaker.StopSpeaking(), platform::Error);
    EXPECT_NO_THROW(speaker.ResetStream());
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::DOING_NOTHING);
    // The next login sets the desired state to PLAYING.
    login();
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PLAYING);
}

TEST_F(SpeakerServicesTest, ClosureReleasesTheStreamsAndStopsTheTick) {
    speaking();
    // A closed connection ends speaking at once, from PUBLISHING to DOING_NOTHING, without waiting
    // for an unpublish report.
    raiseOnClient(LoginEvent::CONNECTION_CLOSED);
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::DOING_NOTHING);
    EXPECT_EQ(speaker.DesiredState(), SpeakerServices::DOING_NOTHING);
    EXPECT_TRUE(log.contains("play release"));
    EXPECT_TRUE(log.contains("pub release"));
    EXPECT_EQ(speaker._PlayNetStream(), nullptr);
    EXPECT_FALSE(speaker.tickRunning());

    // A playback login makes no streams but runs the tick; its closure releases nothing and still
    // resets the states.
    play = pub = nullptr;
    raiseOnClient(LoginEvent::LOGIN_SUCCESS, true);
    // The pointer was cleared just before this login, so null here shows that the factory was not
    // called for the play stream.
    EXPECT_EQ(play, nullptr);
    EXPECT_TRUE(speaker.tickRunning());
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::DOING_NOTHING);
    raiseOnClient(LoginEvent::CONNECTION_CLOSED);
    EXPECT_FALSE(speaker.tickRunning());
}
