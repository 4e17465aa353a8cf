/*
 * Drives the publishing service through a scripted server and synthetic devices, and checks the
 * state it reports, the stream calls that go out and what happens to microphone and camera. Tests
 * join the room, feed it room data and then issue commands as the server would, through
 * "RunCommand". Results are read from the service, from the devices or from the calls the server
 * recorded. Order matters: a Publish before the first key frame finds no default queue and changes
 * nothing, so a test that needs a live publication joins, feeds the key frame and then runs the
 * command.
 */
#include "ApiFixture.h"

#include "platform/media/SyntheticCamera.h"
#include "platform/media/SyntheticMicrophone.h"
#include "roomapi/datamodel/Entities.h"

namespace roomapitest {

using roomapi::PublishingServices;
using roomtest::feed;

namespace {

// The argument of "RunCommand" is an object that carries the command name in its Type field, so
// "Publish" becomes {Type: "Publish"}.
Value command(const char* type) {
    return Value::object({{"Type", type}});
}

// Reduces the recorded calls to the two that concern the stream, so that other traffic does not
// disturb a comparison. A call with arguments becomes its name and its first two arguments, as in
// "publish queue_1 append"; one without arguments is the bare name, with no trailing space.
QStringList streamCommands(const ScriptedServer& server) {
    QStringList out;
    for (const auto& c : server.calls())
        if (c.name == "publish" || c.name == "closeStream")
            out.append(c.name + (c.args.isEmpty()
                                     ? QString()
                                     : " " + c.args.value(0).toString() + " " + c.args.value(1).toString()));
    return out;
}

} // namespace

class PublishingTest : public ApiTest {
protected:
    PublishingServices& svc() { return *api->PublishingSvcs(); }
    // Pumps after the call so that the caller can check the outcome on its next line.
    void run(const char* type) {
        server.call("RunCommand", {command(type)});
        pump();
    }
    // The fixture keeps its own reference to each device, so a test can still ask whether a device
    // captures after the service has let go of it.
    std::shared_ptr<platform::media::SyntheticMicrophone> mic =
        std::make_shared<platform::media::SyntheticMicrophone>();
    std::shared_ptr<platform::media::SyntheticCamera> cam =
        std::make_shared<platform::media::SyntheticCamera>();
};

// The state machine as the server's commands and the connection drive it, step by step.
TEST_F(PublishingTest, FollowsTheConnectionAndTheServersCommands) {
    svc().Publish();
    EXPECT_EQ(svc().State(), PublishingServices::NOT_CONNECTED) << "no connection yet";
    EXPECT_EQ(svc().stream(), nullptr);

    join();
    EXPECT_EQ(svc().State(), PublishingServices::NOT_PUBLISHING);
    ASSERT_NE(svc().stream(), nullptr);
    // Kept for the identity check after the second publication; it is compared, not dereferenced.
    platform::rtmp::NetStream* stream = svc().stream();

    // Being connected is not enough: without a default queue the command is dropped before any
    // stream call goes out.
    run("Publish");
    EXPECT_EQ(svc().State(), PublishingServices::NOT_PUBLISHING) << "no default queue yet";
    EXPECT_TRUE(streamCommands(server).isEmpty());

    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    run("Publish");
    EXPECT_EQ(svc().State(), PublishingServices::PUBLISHING);
    EXPECT_TRUE(svc().IsPublishing());
    // Repeated commands must have no effect on the stream. From the key frame on, five commands
    // (Publish, Publish, Unpublish, Unpublish, Publish) yield just three stream calls.
    run("Publish");
    run("Unpublish");
    run("Unpublish");
    EXPECT_EQ(svc().State(), PublishingServices::NOT_PUBLISHING);
    run("Publish");
    EXPECT_EQ(svc().stream(), stream) << "the same stream serves the next publication";
    EXPECT_EQ(streamCommands(server),
              (QStringList{"publish queue_1 append", "closeStream", "publish queue_1 append"}));

    // The connection goes while a publication is running, so state, stream and publisher all have
    // to be reset without an Unpublish.
    server.close();
    pump();
    EXPECT_EQ(svc().State(), PublishingServices::NOT_CONNECTED);
    EXPECT_EQ(svc().stream(), nullptr);
    EXPECT_FALSE(svc().publisher()->isPublishing());
    // An Unpublish that comes late must not move the state to NOT_PUBLISHING, which would stand
    // for a live connection.
    svc().Unpublish();
    EXPECT_EQ(svc().State(), PublishingServices::NOT_CONNECTED);
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join('\n').toStdString();
}

TEST_F(PublishingTest, SendMetaDataOnlyWhilePublishingAndWithAnObject) {
    // One and the same object is refused before joining, before Publish and after Unpublish, and
    // accepted in between, so those refusals come from the state and not from the payload.
    const Value info = Value::object({{"h", 240}, {"w", 320}, {"o", 0}, {"p", 2}, {"c", 1}});
    EXPECT_FALSE(svc().SendMetaData(info)) << "not connected";
    join();
    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    EXPECT_FALSE(svc().SendMetaData(info)) << "not publishing";
    run("Publish");
    EXPECT_FALSE(svc().SendMetaData(Value()));
    EXPECT_FALSE(svc().SendMetaData(Value::null()));
    EXPECT_TRUE(svc().SendMetaData(info));
    run("Unpublish");
    EXPECT_FALSE(svc().SendMetaData(info));
}

// A microphone given before the connection gets the rate and silence settings at once and is
// attached to the published stream when the connection comes up; capture waits for Publish.
TEST_F(PublishingTest, DevicesAreAttachedWhenConnectedAndCaptureOnlyWhilePublishing) {
    // The settings come before setMic because they are copied to the device at that write. A later
    // change leaves the device as it was, which the 44 below shows.
    svc().setMicRate(22);
    svc().setMicSilenceLevel(0);
    svc().setMicSilenceTimeout(-1);
    svc().setMic(mic);
    svc().setCam(cam);
    EXPECT_EQ(mic->rate(), 22);
    EXPECT_EQ(mic->silenceLevel(), 0);
    EXPECT_EQ(svc().publisher()->microphone(), nullptr);
    svc().setMicRate(44);
    EXPECT_EQ(mic->rate(), 22) << "settings apply at the next Mic write only";

    join();
    EXPECT_EQ(svc().publisher()->microphone(), mic.get());
    EXPECT_EQ(svc().publisher()->camera(), cam.get());
    EXPECT_FALSE(cam->isCapturing());

    feed(*api->Room(), roomtest::smallRoomKeyFrame());
    run("Publish");
    EXPECT_TRUE(cam->isCapturing());
    EXPECT_TRUE(mic->isCapturing());
    // Taking the camera away in the middle of a publication stops its capture at once; the
    // microphone is stopped by Unpublish.
    svc().setCam(std::shared_ptr<platform::media::Camera>());
    EXPECT_EQ(svc().publisher()->camera(), nullptr);
    EXPECT_FALSE(cam->isCapturing());
    run("Unpublish");
    EXPECT_FALSE(mic->isCapturing());
}

// The gain follows the member's own Volume, on every value.
TEST_F(PublishingTest, MicrophoneGainFollowsMyVolume) {
    // Set before joining, when no member row is known yet, so the gain of 50 has to arrive with
    // the key frame.
    svc().setMic(mic);
    join(10);
    feed(*api->Room(), roomtest::smallRoomKeyFrame()); // member 10 with Volume 50
    EXPECT_EQ(mic->gain(), 50);
    feed(*api->Room(), roomtest::updateRow("RoomMember", 10, "Volume", 80));
    EXPECT_EQ(mic->gain(), 80);
    // Without a check of the member's id this row would turn the gain from 80 into 10.
    feed(*api->Room(), roomtest::updateRow("RoomMember", 11, "Volume", 10));
    EXPECT_EQ(mic->gain(), 80) << "another member's volume";
}

// The lists sent for the server's "SendMicAndCamList": one entry per name, the attached device
// (or else the default) selected.
TEST_F(PublishingTest, SendMicAndCamListSelectsTheAttachedOrDefaultDevice) {
    struct Case {
        const char* what;
        // "%1" in names and defaultName is replaced by the name of the synthetic device, so one
        // case serves both the microphone and the camera list.
        QStringList names;
        QString defaultName;
        bool attach; // the synthetic devices, named "Synthetic ..."
        // One flag for each expected entry, in list order; its size is also the expected length of
        // the list.
        QList<bool> selected;
    };
    const QString micName = mic->name(), camName = cam->name();
    // In the first case "Other" is the default but the synthetic device is attached, so the second
    // entry is selected: attachment wins. In the second case nothing is attached and the default
    // decides. Names without a default leave every entry unselected.
    const std::vector<Case> cases = {
        {"attached", {"Other", "%1"}, "Other", true, {false, true}},
        {"default when none attached", {"Other", "%1"}, "%1", false, {false, true}},
        {"none of that kind", {}, {}, false, {}},
        {"names without a default", {"A", "B"}, {}, false, {false, false}},
    };
    join(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The inner function outlasts this call, so it copies the device name; the case is held by
        // reference, as the table lives longer than the loop.
        auto lister = [&c](const QString& own) {
            return [&c, own] {
                PublishingServices::DeviceNames n;
                for (const QString& name : c.names)
                    n.names.append(QString(name).replace("%1", own));
                n.defaultName = QString(c.defaultName).replace("%1", own);
                return n;
            };
        };
        svc().setMicrophoneLister(lister(micName));
        svc().setCameraLister(lister(camName));
        // The service is shared by all cases, so a case without devices has to pass null to remove
        // those an earlier case attached.
        svc().setMic(c.attach ? mic : nullptr);
        svc().setCam(c.attach ? std::static_pointer_cast<platform::media::Camera>(cam) : nullptr);
        // The server's record keeps growing, so only the calls from this position on belong to
        // this command.
        const auto before = server.calls().size();
        run("SendMicAndCamList");
        std::vector<ScriptedServer::Call> sent(server.calls().begin() + long(before), server.calls().end());
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].name, "UpdateMicList");
        EXPECT_EQ(sent[1].name, "UpdateCamList");
        for (const auto& call : sent) {
            // The first argument is the member id given to join.
            EXPECT_EQ(call.args.value(0).toInt(), 10);
            const QList<Value> list = call.args.value(1).elements();
            // Stops the test on a wrong length, because the loop below uses the list's positions
            // to index the expected flags.
            ASSERT_EQ(list.size(), c.selected.size());
            for (int i = 0; i < list.size(); ++i)
                EXPECT_EQ(list[i]["Selected"].toBool(), c.selected[i]) << i;
        }
    }
}

} // namespace roomapitest
