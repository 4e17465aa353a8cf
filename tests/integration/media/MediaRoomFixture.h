#pragma once

#include "support/CollectUncaught.h"

#include "standin/media/testing/MediaStandin.h"

#include "platform/media/MediaDevices.h"
#include "platform/rtmp/ClientObject.h"
#include "roomapi/api/HalvexAPI.h"

#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace integration::media {

using platform::amf::Value;
using standin::media::testing::MediaStandin;
using standin::media::testing::runFor;
using standin::media::testing::waitFor;

// One member in the stand-in's "lobby" with the synthetic devices on its published stream.
struct Member {
    Member(const QString& name, platform::media::MediaDevices& devices);
    ~Member();
    bool join(int limitMs = 8000);
    roomapi::PublishingServices& publishing() const { return *api->PublishingSvcs(); }
    roomapi::SpeakersQueue* queue() const { return api->Room()->DefaultSpeakersQueue(); }
    QString streamName() const;
    // The played stream of the default queue (null before the key frame).
    roomapi::QueueNetStream* played() const;
    void enterQueue();
    void exitQueue();

    QString name;
    std::unique_ptr<roomapi::HalvexAPI> api;
    QStringList uncaught;
    testsupport::CollectUncaught collectUncaught{uncaught};
};

// What a played stream's pictures and "onVideoInfo" messages showed.
struct Viewer {
    explicit Viewer(roomapi::QueueNetStream& stream);
    ~Viewer();
    int frames = 0;
    QSize lastSize;
    QVideoFrame lastFrame;
    std::vector<Value> videoInfo;
    QVideoSink sink;
    platform::rtmp::FunctionClient receiver;
    roomapi::QueueNetStream& stream;
};

// The synthetic camera's capture mode in these tests.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr double kFps = 15;

class MediaRoomTest : public standin::media::testing::MediaStandinTest {
protected:
    MediaRoomTest();
    platform::media::MediaDevices devices{platform::media::MediaDevices::Source::SyntheticOnly};
    std::shared_ptr<platform::media::Camera> camera;
    std::shared_ptr<platform::media::Microphone> microphone;
};

// Runs the ffprobe tool on a file: each stream's entries as key=value lines.
QString probe(const QString& path);

} // namespace integration::media
