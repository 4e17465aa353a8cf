#include "MediaRoomFixture.h"

#include "platform/core/UncaughtErrors.h"
#include "roomapi/datamodel/Entities.h"

namespace integration::media {

// The two lister callbacks keep a reference to `devices`, so it must outlive the member. In
// MediaRoomTest it is a fixture field, which outlives members local to a test body.
Member::Member(const QString& memberName, platform::media::MediaDevices& devices) : name(memberName) {
    api = std::make_unique<roomapi::HalvexAPI>();
    api->setConnString(MediaStandin::roomAppUrl());
    api->PublishingSvcs()->setMic(devices.defaultMicrophone());
    api->PublishingSvcs()->setCam(devices.defaultCamera());
    // The device lists the member reports are those of the devices it attached, whatever devices
    // the machine has (a sound server's null source, for one).
    api->PublishingSvcs()->setMicrophoneLister([&devices] {
        return roomapi::PublishingServices::DeviceNames{devices.microphoneNames(),
                                                        devices.defaultMicrophoneName()};
    });
    api->PublishingSvcs()->setCameraLister([&devices] {
        return roomapi::PublishingServices::DeviceNames{devices.cameraNames(), devices.defaultCameraName()};
    });
}

// Fields are destroyed in reverse order of declaration, so without this reset the error collector
// and its list would go before the client. Resetting here keeps them in place while the client
// shuts down.
Member::~Member() {
    api.reset();
}

bool Member::join(int limitMs) {
    // The session ID is built from the name, "SID-Ann" for Ann, so members need different names to
    // have different sessions.
    api->ConnectAnonymous(QStringLiteral("lobby"), name, 1, QStringLiteral("SID-") + name);
    return waitFor(
        [&] {
            // The checks run from left to right, so the room is looked at only once the client is
            // READY, and the played stream only once the key frame has loaded.
            return api->State() == roomapi::HalvexAPI::READY && api->Room()->KeyFrameLoaded() && played();
        },
        limitMs);
}

QString Member::streamName() const {
    return queue() && queue()->FMSStream() ? queue()->FMSStream()->Name() : QString();
}

roomapi::QueueNetStream* Member::played() const {
    return queue() ? qobject_cast<roomapi::QueueNetStream*>(queue()->PlayStream()) : nullptr;
}

// Uses the queue without a null check, so join() must have returned true. The tests wait for the
// effect after calling this.
void Member::enterQueue() {
    api->OutAPI()->EnterSpeakersQueue(api->RoomMemberID(), queue()->ID());
}

void Member::exitQueue() {
    api->OutAPI()->ExitSpeakersQueue(api->RoomMemberID(), queue()->ID());
}

// Keeps a reference to the stream, which must outlive the viewer because the destructor uses it
// again.
Viewer::Viewer(roomapi::QueueNetStream& played) : stream(played) {
    // As the speaker stage does: its own receiver for the stream's data messages.
    receiver.onCall(QStringLiteral("onVideoInfo"),
                    [this](const QList<Value>& args) { videoInfo.push_back(args.value(0)); });
    stream.netStream()->setClient(&receiver);
    // Connected before the sink is handed to the player, so the first picture is counted too.
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [this](const QVideoFrame& f) {
        ++frames;
        lastSize = f.size();
        lastFrame = f;
    });
    stream.player()->setVideoSink(&sink);
}

// The player must let go of the sink before that field is destroyed. The stream's own receiver is
// put back only if this viewer's is still installed, so a client set later is not overwritten.
Viewer::~Viewer() {
    stream.player()->setVideoSink(nullptr);
    if (stream.netStream() && stream.netStream()->client() == &receiver)
        stream.netStream()->setClient(stream.receiver());
}

MediaRoomTest::MediaRoomTest() {
    camera = devices.defaultCamera();
    camera->setMode(kWidth, kHeight, kFps);
    microphone = devices.defaultMicrophone();
}

// With -count_frames ffprobe decodes the file and counts its pictures itself. A failed run returns
// its output behind a "ffprobe failed: " prefix, so the reason shows up in the test's trace.
QString probe(const QString& path) {
    const auto run = standin::media::testing::runTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
         QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name,width,height,r_frame_rate,avg_frame_rate,nb_read_"
                        "frames,sample_rate"),
         QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path});
    return run.exitCode == 0 ? run.output : QStringLiteral("ffprobe failed: ") + run.output;
}

} // namespace integration::media
