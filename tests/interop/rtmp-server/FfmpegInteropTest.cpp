#include "ServerFixture.h"

#include "platform/rtmp/flv/FlvFile.h"
#include "support/Peers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace rtmptest;

namespace {

// A peer process: started at once, output kept, killed when the test is done with it.
class Peer {
public:
    Peer(const QString& program, const QStringList& args) {
        m_process.setProgram(QStandardPaths::findExecutable(program));
        m_process.setArguments(args);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        m_process.start();
    }
    ~Peer() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool finish(int ms) {
        return waitFor([this] { return m_process.state() == QProcess::NotRunning; }, ms);
    }
    int exitCode() const {
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    const QByteArray& output() const { return m_output; }

private:
    QProcess m_process;
    QByteArray m_output;
};

bool have(const char* tool) {
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// Frames ffmpeg reported decoding ("frame=   25").
int framesDecoded(const QByteArray& output) {
    int frames = -1;
    static const QRegularExpression re("frame=\\s*(\\d+)");
    auto it = re.globalMatch(QString::fromUtf8(output));
    while (it.hasNext())
        frames = it.next().captured(1).toInt();
    return frames;
}

QStringList publishArgs(const QString& url, int seconds) {
    return {"-hide_banner",
            "-nostdin",
            "-loglevel",
            "warning",
            "-re",
            "-f",
            "lavfi",
            "-i",
            "testsrc=size=160x120:rate=25",
            "-f",
            "lavfi",
            "-i",
            "sine=frequency=440:sample_rate=44100",
            "-t",
            QString::number(seconds),
            "-c:v",
            "libx264",
            "-preset",
            "ultrafast",
            "-tune",
            "zerolatency",
            "-g",
            "25",
            "-pix_fmt",
            "yuv420p",
            "-c:a",
            "aac",
            "-b:a",
            "64k",
            "-f",
            "flv",
            url};
}

QStringList playArgs(const QString& url, int frames) {
    return {"-hide_banner",          "-nostdin", "-rw_timeout", "15000000", "-i", url, "-frames:v",
            QString::number(frames), "-f",       "null",        "-"};
}

struct FlvSummary {
    int videoFrames = 0;
    bool videoConfig = false;
    bool firstFrameIsKey = false;
    quint32 firstVideoTs = 0;
    quint32 lastVideoTs = 0;
};

FlvSummary summarize(const QString& path) {
    FlvSummary s;
    FlvFile f;
    if (!f.open(path))
        return s;
    s.videoConfig = f.videoConfig().has_value();
    while (auto t = f.next()) {
        if (t->type != FlvTag::Video || t->isSequenceHeader())
            continue;
        if (s.videoFrames++ == 0) {
            s.firstFrameIsKey = t->isVideoKeyFrame();
            s.firstVideoTs = t->timestamp;
        }
        s.lastVideoTs = t->timestamp;
    }
    return s;
}

class InteropTest : public ServerTest {
protected:
    void SetUp() override {
        HALVEX_REQUIRE_PEER(have("ffmpeg"), "ffmpeg");
        ServerTest::SetUp();
    }
    QString url(const QString& scheme, const QString& stream) const {
        return QStringLiteral("%1://127.0.0.1:%2/app/%3").arg(scheme).arg(server.port()).arg(stream);
    }
};

} // namespace

TEST_F(InteropTest, FfmpegPublishesAndFfmpegAndRtmpdumpPlayLive) {
    HALVEX_REQUIRE_PEER(have("rtmpdump"), "rtmpdump");
    Peer publisher("ffmpeg", publishArgs(url("rtmp", "live1"), 8));
    ASSERT_TRUE(waitFor([&] { return server.streams().isPublished("live1"); }, 15000))
        << publisher.output().data();
    // Metadata from @setDataFrame and the AVC / AAC configurations are kept for players.
    ASSERT_TRUE(waitFor([&] {
        const auto* live = server.streams().find("live1");
        return live && live->metadata && live->videoConfig && live->audioConfig;
    }));
    EXPECT_EQ(server.streams().find("live1")->metadata->handler, "onMetaData");

    // Both players join the live stream at once: ffmpeg, and rtmpdump writing what it gets to a file.
    Peer player("ffmpeg", playArgs(url("rtmp", "live1"), 25));
    const QString out = folder.filePath("dump.flv");
    Peer dumper("rtmpdump",
                {"-r", url("rtmp", "live1"), "-v", "-m", "15", "-B", "2", "--stop", "2", "-o", out});
    ASSERT_TRUE(player.finish(20000)) << player.output().data();
    EXPECT_EQ(player.exitCode(), 0) << player.output().data();
    EXPECT_EQ(framesDecoded(player.output()), 25) << player.output().data();

    ASSERT_TRUE(dumper.finish(20000)) << dumper.output().data();
    EXPECT_TRUE(dumper.exitCode() == 0 || dumper.exitCode() == 2) << dumper.output().data();
    const FlvSummary s = summarize(out);
    EXPECT_TRUE(s.videoConfig);
    EXPECT_TRUE(s.firstFrameIsKey); // a late joiner starts at a key frame
    EXPECT_GE(s.videoFrames, 10) << dumper.output().data();

    ASSERT_TRUE(publisher.finish(20000));
    EXPECT_EQ(publisher.exitCode(), 0) << publisher.output().data();
    EXPECT_TRUE(waitFor([&] { return !server.streams().isPublished("live1"); }));
    EXPECT_TRUE(app.log.contains("publish live1 live"));
    EXPECT_TRUE(app.log.contains("play live1"));
}

TEST_F(InteropTest, RecordedFileIsPlayedToTheEndAndFromAStartSecond) {
    Peer maker("ffmpeg", {"-hide_banner",
                          "-nostdin",
                          "-loglevel",
                          "error",
                          "-f",
                          "lavfi",
                          "-i",
                          "testsrc=size=160x120:rate=25",
                          "-t",
                          "3",
                          "-c:v",
                          "libx264",
                          "-preset",
                          "ultrafast",
                          "-g",
                          "25",
                          "-pix_fmt",
                          "yuv420p",
                          "-f",
                          "flv",
                          folder.filePath("rec.flv")});
    ASSERT_TRUE(maker.finish(20000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.output().data();

    // ffmpeg reads it to the end: Play.Stop ends its input.
    Peer player("ffmpeg", {"-hide_banner", "-nostdin", "-rw_timeout", "15000000", "-i", url("rtmp", "rec"),
                           "-f", "null", "-"});
    ASSERT_TRUE(player.finish(20000)) << player.output().data();
    EXPECT_EQ(player.exitCode(), 0) << player.output().data();
    EXPECT_GE(framesDecoded(player.output()), 74) << player.output().data();

    HALVEX_REQUIRE_PEER(have("rtmpdump"), "rtmpdump");
    const QString out = folder.filePath("from1.flv");
    Peer dumper("rtmpdump", {"-r", url("rtmp", "rec"), "-A", "1", "-m", "15", "-o", out});
    ASSERT_TRUE(dumper.finish(20000)) << dumper.output().data();
    EXPECT_EQ(dumper.exitCode(), 0) << dumper.output().data();
    const FlvSummary s = summarize(out);
    EXPECT_TRUE(s.firstFrameIsKey);
    EXPECT_EQ(app.playStarts.value(1), 1000); // ms on the wire
    // From the key frame at 1 s to the end: 50 frames (rtmpdump shifts the times it writes).
    EXPECT_EQ(s.videoFrames, 50) << dumper.output().data();
    EXPECT_EQ(s.lastVideoTs - s.firstVideoTs, 1960u);
    EXPECT_TRUE(app.log.contains("play rec"));
}

TEST_F(InteropTest, FfmpegPublishesAndPlaysOverRtmpt) {
    Peer publisher("ffmpeg", publishArgs(url("rtmpt", "tun"), 8));
    ASSERT_TRUE(waitFor([&] { return server.streams().isPublished("tun"); }, 15000))
        << publisher.output().data();
    EXPECT_TRUE(server.clients().value(0) && server.clients()[0]->isTunnelled());
    Peer player("ffmpeg", playArgs(url("rtmpt", "tun"), 25));
    ASSERT_TRUE(player.finish(25000)) << player.output().data();
    EXPECT_EQ(player.exitCode(), 0) << player.output().data();
    EXPECT_EQ(framesDecoded(player.output()), 25) << player.output().data();
    ASSERT_TRUE(publisher.finish(20000));
    EXPECT_EQ(publisher.exitCode(), 0) << publisher.output().data();
}
