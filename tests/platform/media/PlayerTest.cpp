#include "MediaTestSupport.h"

#include "platform/core/TestClock.h"
#include "platform/media/FrameStamp.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/SyntheticCamera.h"
#include "support/Peers.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>
#include <QMediaDevices>
#include <QVideoSink>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace platform;
using namespace platform::media;
using mediatest::kCodecWaitMs;
using mediatest::runFor;
using mediatest::waitFor;

namespace {

// Files made once per run by the ffmpeg tool: 2 s of a 320x240 test picture at 10 fps, key frames
// every 10 pictures, and a tone.
QString sourceFile(const QString& name, const QStringList& codecs) {
    static QHash<QString, QString> made;
    if (!made.contains(name)) {
        QString error;
        made.insert(name, mediatest::makeFlv(name + ".flv", QStringList{"-g", "10"} + codecs, 2.0, &error));
        if (made.value(name).isEmpty())
            ADD_FAILURE() << "ffmpeg: " << error.toStdString();
    }
    return made.value(name);
}

bool carriesPicture(const MediaPacket& p) {
    if (p.kind != MediaPacket::Video || p.body.isEmpty())
        return false;
    const bool avc = (quint8(p.body[0]) & 0x0F) == 7;
    return !avc || (p.body.size() > 1 && p.body[1] == 1);
}

struct PlayerFixture : ::testing::Test {
    MediaPlayer player;
    QVideoSink sink;
    NullAudioOutput* audio = nullptr;
    QStringList errors;
    std::vector<QVideoFrame> frames;

    PlayerFixture() {
        player.setBufferTime(0);
        player.setVideoSink(&sink);
        auto out = std::make_unique<NullAudioOutput>();
        audio = out.get();
        player.setAudioOutput(std::move(out));
        QObject::connect(&player, &MediaPlayer::error, [this](const QString& e) { errors << e; });
        QObject::connect(&player, &MediaPlayer::frameDecoded,
                         [this](const QVideoFrame& f, quint32) { frames.push_back(f); });
    }

    // Feeds packets no faster than the decoder takes them, so none is dropped for being late.
    void feed(const std::vector<MediaPacket>& packets) {
        for (const auto& p : packets) {
            ASSERT_TRUE(waitFor([&] { return player.pendingPackets() < 4; }, kCodecWaitMs));
            player.push(p);
        }
        settle();
    }
    void settle() {
        ASSERT_TRUE(waitFor([&] { return player.pendingPackets() == 0; }, kCodecWaitMs));
        // The decoder counts a packet done after sending its results: they are all queued now.
        QCoreApplication::sendPostedEvents();
    }
};

struct FileCase {
    const char* name;
    QStringList codecs;
    const char* videoCodec;
    const char* audioCodec;
    int sampleRate;
};

class PlaysFiles : public PlayerFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PlaysFiles, EveryPictureAndTheSoundOfAFileMadeByFfmpeg) {
    const FileCase& c = GetParam();
    const QString path = sourceFile(c.name, c.codecs);
    ASSERT_FALSE(path.isEmpty());
    const auto packets = mediatest::readFlv(path);
    const auto pictures = std::count_if(packets.begin(), packets.end(), carriesPicture);
    ASSERT_EQ(pictures, 20);

    feed(packets);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(player.decodedFrames(), pictures);
    EXPECT_EQ(player.droppedFrames(), 0);
    EXPECT_EQ(player.videoSize(), QSize(320, 240));
    EXPECT_EQ(sink.videoSize(), QSize(320, 240));
    EXPECT_EQ(player.videoCodec(), c.videoCodec);
    EXPECT_EQ(player.audioCodec(), c.audioCodec);
    // Two seconds of sound (give or take a codec frame at either end), all of it handed to the output.
    EXPECT_NEAR(double(player.decodedAudioSamples()), 2.0 * c.sampleRate, 0.06 * c.sampleRate);
    EXPECT_NEAR(double(audio->bytesWritten()), 2.0 * 44100 * 4, 0.06 * 44100 * 4);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, PlaysFiles,
    ::testing::Values(FileCase{"spark-nellymoser",
                               {"-c:v", "flv", "-c:a", "nellymoser", "-ar", "22050", "-ac", "1"},
                               "Sorenson Spark",
                               "Nellymoser",
                               22050},
                      FileCase{"spark-nellymoser8k",
                               {"-c:v", "flv", "-c:a", "nellymoser", "-ar", "8000", "-ac", "1"},
                               "Sorenson Spark",
                               "Nellymoser",
                               8000},
                      FileCase{"h264-aac",
                               {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "2", "-pix_fmt", "yuv420p",
                                "-c:a", "aac", "-ar", "44100", "-ac", "2"},
                               "H.264",
                               "AAC",
                               44100},
                      FileCase{"spark-speex",
                               {"-c:v", "flv", "-c:a", "libspeex", "-ar", "16000", "-ac", "1"},
                               "Sorenson Spark",
                               "Speex",
                               16000},
                      FileCase{"screen-mp3",
                               {"-c:v", "flashsv", "-c:a", "libmp3lame", "-ar", "44100"},
                               "Screen video",
                               "MP3",
                               44100},
                      FileCase{"screen2-adpcm",
                               {"-c:v", "flashsv2", "-c:a", "adpcm_swf", "-ar", "22050"},
                               "Screen video 2",
                               "ADPCM",
                               22050},
                      FileCase{"spark-pcm",
                               {"-c:v", "flv", "-c:a", "pcm_s16le", "-ar", "11025", "-ac", "1"},
                               "Sorenson Spark",
                               "PCM",
                               11025},
                      FileCase{"spark-mulaw",
                               {"-c:v", "flv", "-c:a", "pcm_mulaw", "-ar", "8000", "-ac", "1"},
                               "Sorenson Spark",
                               "G.711 mu-law",
                               8000}),
    [](const auto& info) {
        QString n = info.param.name;
        return n.remove('-').toStdString();
    });

// Runs where a sound device exists (a desktop, or the null PulseAudio sink that scripts/test starts).
TEST(SoundDevice, PlaysThroughTheDefaultOutputWhenThereIsOne) {
    HALVEX_REQUIRE_PEER(!QMediaDevices::defaultAudioOutput().isNull(),
                        "a sound output (scripts/test starts a null PulseAudio sink)");
    MediaPlayer player;
    player.setBufferTime(0);
    const auto packets = mediatest::readFlv(
        sourceFile("spark-nellymoser", {"-c:v", "flv", "-c:a", "nellymoser", "-ar", "22050", "-ac", "1"}));
    ASSERT_FALSE(packets.empty());
    // Half a second of sound at once: more than the device takes at first; the rest waits and goes
    // as it plays, none dropped.
    for (const auto& p : packets)
        if (p.kind == MediaPacket::Audio && p.timestamp < 500)
            player.push(p);
    ASSERT_TRUE(waitFor([&] { return player.pendingPackets() == 0 && player.decodedAudioSamples() > 3000; },
                        kCodecWaitMs));
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(player.audioOutput(), nullptr);
    EXPECT_EQ(dynamic_cast<NullAudioOutput*>(player.audioOutput()), nullptr) << "the device's own output";
    const auto* out = player.audioOutput();
    const qint64 bytes = player.decodedAudioSamples() * out->sampleRate() / 22050 * out->channels() * 2;
    EXPECT_TRUE(waitFor([&] { return player.audioOutput()->bytesWritten() >= bytes * 95 / 100; }, 3000));
    EXPECT_EQ(player.audioOutput()->bytesDropped(), 0);
}

// Closing the device runs events (PulseAudio's sink waits in a local event loop): sound decoded
// for the player while it goes must not reach its closing output.
TEST(SoundDevice, PlayerGoesWhileDecodedSoundIsStillQueued) {
    HALVEX_REQUIRE_PEER(!QMediaDevices::defaultAudioOutput().isNull(),
                        "a sound output (scripts/test starts a null PulseAudio sink)");
    const auto packets = mediatest::readFlv(
        sourceFile("spark-nellymoser", {"-c:v", "flv", "-c:a", "nellymoser", "-ar", "22050", "-ac", "1"}));
    ASSERT_FALSE(packets.empty());
    auto player = std::make_unique<MediaPlayer>();
    player->setBufferTime(0);
    for (const auto& p : packets)
        if (p.kind == MediaPacket::Audio && p.timestamp < 1000)
            player->push(p);
    ASSERT_NE(player->audioOutput(), nullptr);
    // The worker decodes while the event loop does not run, so its results stay queued.
    QDeadlineTimer deadline(kCodecWaitMs);
    while (player->pendingPackets() > 0 && !deadline.hasExpired())
        std::this_thread::yield();
    ASSERT_EQ(player->pendingPackets(), 0);
    player.reset();
    runFor(50); // whatever was still queued runs against nothing
}

// The same with packets waiting in the jitter buffer whose time has come while the player goes.
TEST(SoundDevice, PlayerGoesWhileBufferedPacketsAreDue) {
    HALVEX_REQUIRE_PEER(!QMediaDevices::defaultAudioOutput().isNull(),
                        "a sound output (scripts/test starts a null PulseAudio sink)");
    const auto packets = mediatest::readFlv(
        sourceFile("spark-nellymoser", {"-c:v", "flv", "-c:a", "nellymoser", "-ar", "22050", "-ac", "1"}));
    ASSERT_FALSE(packets.empty());
    auto player = std::make_unique<MediaPlayer>();
    player->setBufferTime(100);
    for (const auto& p : packets)
        if (p.kind == MediaPacket::Audio && p.timestamp < 1000)
            player->push(p);
    ASSERT_TRUE(waitFor([&] { return player->audioOutput() != nullptr; }, kCodecWaitMs));
    // The event loop does not run while more packets fall due.
    QDeadlineTimer due(300);
    while (!due.hasExpired())
        std::this_thread::yield();
    player.reset();
    runFor(50);
}

TEST(Decoders, Vp6IsThereThoughFfmpegCannotMakeIt) {
    for (auto id : {AV_CODEC_ID_VP6F, AV_CODEC_ID_VP6A, AV_CODEC_ID_FLV1, AV_CODEC_ID_FLASHSV,
                    AV_CODEC_ID_FLASHSV2, AV_CODEC_ID_H264, AV_CODEC_ID_NELLYMOSER, AV_CODEC_ID_SPEEX,
                    AV_CODEC_ID_AAC, AV_CODEC_ID_MP3, AV_CODEC_ID_ADPCM_SWF})
        EXPECT_NE(avcodec_find_decoder(id), nullptr) << avcodec_get_name(id);
}

} // namespace
