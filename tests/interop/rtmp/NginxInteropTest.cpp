// Our RTMP client against nginx-rtmp, with ffmpeg on the other side of the relay: what we publish
// must reach ffmpeg intact, and what ffmpeg publishes must reach us intact.

#include "NginxRtmp.h"

#include "client/StatusLog.h"
#include "support/Wait.h"

#include "platform/amf/Amf0Reader.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/flv/FlvFile.h"
#include "support/Peers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::waitFor;

using namespace platform::rtmp;
using platform::amf::Value;

namespace {

// A short Sorenson Spark + Nellymoser test pattern, the codecs the service's clients publish.
QStringList patternArgs(int seconds) {
    return {"-f",   "lavfi",
            "-i",   "testsrc=size=160x120:rate=10",
            "-f",   "lavfi",
            "-i",   "sine=frequency=440:sample_rate=16000",
            "-t",   QString::number(seconds),
            "-c:v", "flv1",
            "-g",   "10",
            "-c:a", "nellymoser",
            "-ar",  "16000",
            "-ac",  "1"};
}

struct Counts {
    int audio = 0;
    int video = 0;
};

Counts countTags(const QString& path) {
    FlvFile f;
    Counts c;
    if (!f.open(path))
        return c;
    while (auto t = f.next()) {
        c.audio += t->type == FlvTag::Audio;
        c.video += t->type == FlvTag::Video;
    }
    return c;
}

class NginxInterop : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = NginxRtmp::missing();
        HALVEX_REQUIRE_PEER(why.isEmpty(), why);
        HALVEX_REQUIRE_PEER(haveTool("ffmpeg"), "ffmpeg");
        HALVEX_REQUIRE_PEER(haveTool("ffprobe"), "ffprobe");
        QString error;
        ASSERT_TRUE(nginx.start(&error)) << error.toStdString();
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    NginxRtmp nginx;
};

} // namespace

TEST_F(NginxInterop, WhatWePublishReachesFfmpeg) {
    QByteArray out;
    ASSERT_EQ(runTool("ffmpeg",
                      QStringList{"-v", "error", "-y"} + patternArgs(3) + QStringList{file("in.flv")}, &out),
              0)
        << out.toStdString();
    // From the first key frame on, as a publisher starting mid-file would: the first audio frame is
    // then not at 0, which is where relays that misread chunk headers slip.
    FlvFile flv;
    ASSERT_TRUE(flv.open(file("in.flv"))) << flv.errorString().toStdString();
    flv.seek(0);
    std::vector<FlvTag> tags;
    Counts sent;
    QStringList sentTimes;
    while (auto tag = flv.next()) {
        if (tag->type == FlvTag::Script)
            continue;
        sent.audio += tag->type == FlvTag::Audio;
        sent.video += tag->type == FlvTag::Video;
        sentTimes << QStringLiteral("%1,%2")
                         .arg(tag->type == FlvTag::Audio ? "audio" : "video")
                         .arg(tag->timestamp);
        tags.push_back(*tag);
    }
    ASSERT_GT(sent.video, 20);
    ASSERT_GT(sent.audio, 20);
    ASSERT_GT(tags.front().timestamp, 0u);

    // ffmpeg subscribes first, so it sees the stream from its first frame.
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start("ffmpeg", {"-v", "error", "-y", "-i", nginx.url("ours"), "-c", "copy", "-copyts", "-f",
                            "flv", file("out.flv")});
    ASSERT_TRUE(nginx.waitForLog("play: name='ours'")) << nginx.log().toStdString();

    NetConnection nc;
    StatusLog connLog(nc);
    nc.connect(nginx.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); })) << connLog.codes.join(",").toStdString();
    NetStream ns(&nc);
    StatusLog log(ns);
    ns.publish("ours", "live");
    ASSERT_TRUE(waitFor([&] { return log.codes.contains(status::PublishStart); }))
        << log.codes.join(",").toStdString() << nginx.log().toStdString();

    if (flv.metadata()) {
        const QList<Value> meta = platform::amf::Amf0Reader::decodeAll(flv.metadata()->data);
        ASSERT_GE(meta.size(), 2);
        ns.send("@setDataFrame", {meta[0], meta[1]});
    }
    for (const FlvTag& tag : tags) {
        if (tag.type == FlvTag::Audio)
            ns.appendAudio(tag.timestamp, tag.data);
        else
            ns.appendVideo(tag.timestamp, tag.data);
    }
    ns.close();
    ASSERT_TRUE(waitFor([&] { return reader.state() == QProcess::NotRunning; }, 30000))
        << reader.readAll().toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAll().toStdString();

    ASSERT_EQ(runTool("ffprobe",
                      {"-v", "error", "-count_packets", "-show_entries",
                       "stream=codec_type,codec_name,nb_read_packets", "-of", "csv=p=0", file("out.flv")},
                      &out),
              0)
        << out.toStdString();
    const QString probe = QString::fromUtf8(out);
    EXPECT_TRUE(probe.contains(QStringLiteral("flv1,video,%1").arg(sent.video))) << probe.toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("nellymoser,audio,%1").arg(sent.audio))) << probe.toStdString();

    // Every frame kept its timestamp through the relay.
    ASSERT_EQ(
        runTool("ffprobe",
                {"-v", "error", "-show_entries", "packet=codec_type,pts", "-of", "csv=p=0", file("out.flv")},
                &out),
        0);
    const QStringList gotTimes = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    auto byKind = [](QStringList l) {
        std::stable_sort(l.begin(), l.end(),
                         [](const QString& a, const QString& b) { return a.left(5) < b.left(5); });
        return l;
    };
    EXPECT_EQ(byKind(gotTimes).join(' ').toStdString(), byKind(sentTimes).join(' ').toStdString());
}

TEST_F(NginxInterop, WhatFfmpegPublishesReachesUs) {
    QByteArray out;
    ASSERT_EQ(runTool("ffmpeg",
                      QStringList{"-v", "error", "-y"} + patternArgs(2) + QStringList{file("ref.flv")}, &out),
              0)
        << out.toStdString();
    const Counts expected = countTags(file("ref.flv"));
    ASSERT_GT(expected.video, 10);

    NetConnection nc;
    nc.setObjectEncoding(0);
    nc.connect(nginx.url());
    ASSERT_TRUE(waitFor([&] { return nc.connected(); }));
    NetStream ns(&nc);
    StatusLog log(ns);
    FunctionClient receiver;
    Value metadata;
    receiver.onCall("onMetaData", [&](const QList<Value>& a) { metadata = a.value(0); });
    ns.setClient(&receiver);
    std::vector<MediaMessage> media;
    ns.onMedia = [&](const MediaMessage& m) { media.push_back(m); };
    ns.play("theirs", -1);
    // Subscribed before the publisher comes, so every frame reaches us.
    ASSERT_TRUE(nginx.waitForLog("play: name='theirs'")) << nginx.log().toStdString();

    QProcess publisher;
    publisher.setProcessChannelMode(QProcess::MergedChannels);
    publisher.start("ffmpeg", QStringList{"-v", "error", "-re"} + patternArgs(2) +
                                  QStringList{"-f", "flv", nginx.url("theirs")});
    ASSERT_TRUE(waitFor([&] { return publisher.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(publisher.exitCode(), 0) << publisher.readAll().toStdString();
    ASSERT_TRUE(waitFor([&] { return log.codes.contains(status::PlayStop); }))
        << log.codes.join(",").toStdString();
    EXPECT_TRUE(log.codes.contains(status::PlayStart));

    ASSERT_TRUE(metadata.hasMembers());
    EXPECT_EQ(metadata["width"].toInt(), 160);
    EXPECT_EQ(metadata["height"].toInt(), 120);
    EXPECT_EQ(metadata["videocodecid"].toInt(), 2);

    Counts got;
    qint64 lastVideo = -1, lastAudio = -1;
    for (const MediaMessage& m : media) {
        ASSERT_FALSE(m.body.isEmpty());
        const int codec = m.kind == MediaMessage::Video ? (uchar(m.body[0]) & 0x0F) : (uchar(m.body[0]) >> 4);
        if (m.kind == MediaMessage::Video) {
            ++got.video;
            EXPECT_EQ(codec, 2); // Sorenson H.263
            if (lastVideo >= 0) {
                EXPECT_GE(qint64(m.timestamp) - lastVideo, 90);
                EXPECT_LE(qint64(m.timestamp) - lastVideo, 110);
            }
            lastVideo = m.timestamp;
        } else {
            ++got.audio;
            EXPECT_EQ(codec, 4); // Nellymoser 16 kHz
            EXPECT_GE(qint64(m.timestamp), lastAudio);
            lastAudio = m.timestamp;
        }
    }
    EXPECT_EQ(got.video, expected.video);
    EXPECT_EQ(got.audio, expected.audio);
    ASSERT_FALSE(media.empty());
    EXPECT_LE(media.front().timestamp, 100u);
}
