// The media layer's CPU cost.
//
// Encoding: 640x480 pictures of the synthetic camera to Sorenson Spark at a fixed quantiser (7, a key
// frame every 15), CPU per picture, against the ffmpeg tool encoding the same pictures to the same
// codec at the same quantiser in the same run (its CPU time per picture, start-up left out, and the
// ratio ours / tool's), once from the camera's 32-bit pictures and once from planar YUV. The tool
// runs on one thread throughout and reads the pictures from a pipe (see ffmpegRun).
// Publishing: the whole path at 10 pictures a second in real time (camera painting, worker thread,
// encoding), process CPU per picture.
// Playing: 1, 4 and 10 streams of 640x480 video at 10 pictures a second with 22 kHz sound, played
// concurrently in real time through the jitter buffer: process CPU (per cent of one core and per
// picture) and pictures dropped.

#include "platform/media/AudioEncoder.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/media/SyntheticMicrophone.h"
#include "platform/media/VideoEncoder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QVideoSink>
#include <cmath>
#include <ctime>
#include <sys/resource.h>

using namespace platform::media;

namespace {

constexpr QSize kSize(640, 480);
constexpr int kFps = 10;
constexpr int kQuality = 80; // quantiser 7
constexpr int kFrames = 100;
const qint64 kStart = 1'700'000'000'000;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

double childrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

const std::vector<QVideoFrame>& pictures() {
    static const std::vector<QVideoFrame> frames = [] {
        std::vector<QVideoFrame> f;
        for (int i = 0; i < kFrames; ++i)
            f.push_back(SyntheticCamera::paintFrame(kSize, i, kStart + i * 100, "bench"));
        return f;
    }();
    return frames;
}

// The same pictures as planar YUV, the format the codec takes, to time the codec alone.
const std::vector<QVideoFrame>& yuvPictures() {
    static const std::vector<QVideoFrame> frames = [] {
        std::vector<QVideoFrame> out;
        SwsContext* sws =
            sws_getContext(kSize.width(), kSize.height(), AV_PIX_FMT_BGRA, kSize.width(), kSize.height(),
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        for (auto in : pictures()) {
            QVideoFrame yuv(QVideoFrameFormat(kSize, QVideoFrameFormat::Format_YUV420P));
            in.map(QVideoFrame::ReadOnly);
            yuv.map(QVideoFrame::WriteOnly);
            const uint8_t* src[1] = {in.bits(0)};
            const int srcStride[1] = {in.bytesPerLine(0)};
            uint8_t* dst[3] = {yuv.bits(0), yuv.bits(1), yuv.bits(2)};
            const int dstStride[3] = {yuv.bytesPerLine(0), yuv.bytesPerLine(1), yuv.bytesPerLine(2)};
            sws_scale(sws, src, srcStride, 0, kSize.height(), dst, dstStride);
            yuv.unmap();
            in.unmap();
            out.push_back(yuv);
        }
        sws_freeContext(sws);
        return out;
    }();
    return frames;
}

VideoEncoderSettings settings() {
    VideoEncoderSettings s;
    s.size = kSize;
    s.fps = kFps;
    s.bandwidth = 0;
    s.quality = kQuality;
    s.keyFrameInterval = 15;
    return s;
}

// The raw bytes of one picture, plane by plane without row padding, as the tool reads raw video.
QByteArray rawPicture(QVideoFrame frame, bool yuv) {
    QByteArray out;
    frame.map(QVideoFrame::ReadOnly);
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        const int rows = plane == 0 || !yuv ? kSize.height() : kSize.height() / 2;
        const int bytes = yuv ? (plane == 0 ? kSize.width() : kSize.width() / 2) : kSize.width() * 4;
        for (int y = 0; y < rows; ++y)
            out.append(reinterpret_cast<const char*>(frame.bits(plane) + y * frame.bytesPerLine(plane)),
                       bytes);
    }
    frame.unmap();
    return out;
}

// How the peer runs: the ffmpeg tool on one thread for everything it does (`-threads 1` for the
// raw decoder before -i and for the encoder after it, `-filter_threads 1` and
// `-filter_complex_threads 1` for the format conversion, which uses the same bilinear scaler as
// ours), reading the pictures from a pipe that this process fills (no file is read), writing the
// FLV stream to a pipe that this process counts. Its CPU is the child's user+sys time; ours is this
// thread's, for the same pictures, taken in turns with the tool's (pairedPerFrame).
const char* const kPeerLabel = "ffmpeg on 1 thread (decode, filters, encode), pictures by pipe";

struct ToolCost {
    double cpu = std::nan("");
    qint64 bytes = 0;
};

// What the ffmpeg tool takes to encode `frames` pictures, start-up included.
ToolCost ffmpegRun(const std::vector<QByteArray>& raw, const QString& pixelFormat, int frames) {
    const double before = childrenCpuSeconds();
    QProcess p;
    ToolCost cost;
    QObject::connect(&p, &QProcess::readyReadStandardOutput,
                     [&] { cost.bytes += p.readAllStandardOutput().size(); });
    p.start("ffmpeg", {"-hide_banner",
                       "-loglevel",
                       "error",
                       "-nostdin",
                       "-filter_threads",
                       "1",
                       "-filter_complex_threads",
                       "1",
                       "-sws_flags",
                       "bilinear",
                       "-threads",
                       "1",
                       "-f",
                       "rawvideo",
                       "-pix_fmt",
                       pixelFormat,
                       "-s",
                       "640x480",
                       "-r",
                       QString::number(kFps),
                       "-i",
                       "pipe:0",
                       "-threads",
                       "1",
                       "-pix_fmt",
                       "yuv420p",
                       "-c:v",
                       "flv",
                       "-q:v",
                       QString::number(VideoEncoder::quantiserFor(kQuality)),
                       "-g",
                       "15",
                       "-f",
                       "flv",
                       "pipe:1"});
    if (!p.waitForStarted(10000))
        return {};
    for (int i = 0; i < frames; ++i) {
        p.write(raw[size_t(i) % raw.size()]);
        if (!p.waitForBytesWritten(30000))
            return {};
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    cost.bytes += p.readAllStandardOutput().size();
    cost.cpu = childrenCpuSeconds() - before;
    return cost;
}

// Our encoder's CPU per picture over `frames` pictures, this thread's time.
double oursPerFrame(VideoEncoder& encoder, const std::vector<QVideoFrame>& input, int frames) {
    const auto s = settings();
    const double cpu0 = threadCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        const auto r = encoder.encode(input[size_t(i % kFrames)], s);
        benchmark::DoNotOptimize(r.body.data());
    }
    return (threadCpuSeconds() - cpu0) / frames;
}

struct Paired {
    double ours = std::nan("");
    ToolCost tool; // per picture
};

// Ours and the tool's in turns, three rounds of the same pictures (five times over), each side's
// least: the machine is shared, and a burst of load then falls on both alike or on neither's best.
// The tool's start-up is its least run of one picture, taken away.
Paired pairedPerFrame(bool yuv) {
    std::vector<QByteArray> raw;
    for (const auto& frame : yuv ? yuvPictures() : pictures())
        raw.push_back(rawPicture(frame, yuv));
    const auto& input = yuv ? yuvPictures() : pictures();
    const int n = kFrames * 5;
    const QString format = yuv ? "yuv420p" : "bgra";
    VideoEncoder encoder;
    Paired best;
    ToolCost one, all;
    for (int round = 0; round < 3; ++round) {
        const double ours = oursPerFrame(encoder, input, n);
        if (std::isnan(best.ours) || ours < best.ours)
            best.ours = ours;
        const ToolCost a = ffmpegRun(raw, format, n);
        if (std::isnan(all.cpu) || a.cpu < all.cpu)
            all = a;
        const ToolCost o = ffmpegRun(raw, format, 1);
        if (std::isnan(one.cpu) || o.cpu < one.cpu)
            one = o;
    }
    best.tool = {(all.cpu - one.cpu) / (n - 1), (all.bytes - one.bytes) / (n - 1)};
    return best;
}

// Arg 0: from the camera's 32-bit pictures (conversion included); 1: from planar YUV (codec alone).
void BM_EncodeSpark640x480(benchmark::State& state) {
    const bool yuv = state.range(0) != 0;
    const auto& input = yuv ? yuvPictures() : pictures();
    VideoEncoder encoder;
    const auto s = settings();
    qint64 bytes = 0, i = 0;
    for (auto _ : state) {
        const auto r = encoder.encode(input[size_t(i++ % kFrames)], s);
        bytes += r.body.size();
        benchmark::DoNotOptimize(r.body.data());
    }
    const Paired paired = pairedPerFrame(yuv);
    state.counters["bytes_per_frame"] = double(bytes) / double(state.iterations());
    state.counters["cpu_ms_per_frame"] = paired.ours * 1000;
    state.counters["ffmpeg_cpu_ms_per_frame"] = paired.tool.cpu * 1000;
    state.counters["ffmpeg_bytes_per_frame"] = double(paired.tool.bytes);
    state.counters["ratio_to_ffmpeg"] = paired.ours / paired.tool.cpu;
    state.SetLabel(
        QStringLiteral("%1; peer: %2")
            .arg(QLatin1String(yuv ? "from YUV 4:2:0" : "from 32-bit RGB"), QLatin1String(kPeerLabel))
            .toStdString());
}
BENCHMARK(BM_EncodeSpark640x480)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaintSyntheticPicture640x480(benchmark::State& state) {
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntheticCamera::paintFrame(kSize, i++, kStart, "bench"));
}
BENCHMARK(BM_PaintSyntheticPicture640x480)->Unit(benchmark::kMillisecond);

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Real time: the synthetic camera and microphone at their rates, through the publisher.
void BM_PublishInRealTime(benchmark::State& state) {
    for (auto _ : state) {
        auto camera = std::make_shared<SyntheticCamera>();
        camera->setMode(kSize.width(), kSize.height(), kFps);
        camera->setQuality(0, kQuality);
        auto mic = std::make_shared<SyntheticMicrophone>();
        mic->setRate(22);
        MediaPublisher publisher;
        qint64 video = 0, audio = 0;
        QObject::connect(&publisher, &MediaPublisher::packetReady,
                         [&](MediaPacket::Kind k, const QByteArray&, quint32) {
                             (k == MediaPacket::Video ? video : audio)++;
                         });
        publisher.attachCamera(camera);
        publisher.attachMicrophone(mic);
        const double cpu0 = processCpuSeconds();
        publisher.start();
        spin(int(state.range(0)) * 1000);
        publisher.stop();
        const double cpu = processCpuSeconds() - cpu0;
        state.counters["pictures"] = double(video);
        state.counters["audio_packets"] = double(audio);
        state.counters["dropped"] = double(publisher.droppedFrames());
        state.counters["cpu_ms_per_picture"] = video ? cpu * 1000 / double(video) : 0;
        state.counters["cpu_percent"] = cpu * 100 / double(state.range(0));
    }
}
BENCHMARK(BM_PublishInRealTime)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A stream as a classic client sends it: Spark video and 22 kHz Nellymoser, 5 seconds.
const std::vector<MediaPacket>& sparkStream() {
    static const std::vector<MediaPacket> packets = [] {
        std::vector<MediaPacket> out;
        VideoEncoder video;
        AudioEncoder audio;
        auto s = settings();
        s.keyFrameInterval = 30;
        const int rate = 22050;
        std::vector<qint16> tone(size_t(rate / kFps));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = qint16(8000 * std::sin(2 * M_PI * 440 * double(i) / rate));
        const QByteArray pcm(reinterpret_cast<const char*>(tone.data()), qsizetype(tone.size() * 2));
        for (int i = 0; i < 5 * kFps; ++i) {
            const auto ts = quint32(i * 1000 / kFps);
            for (const auto& p : audio.encode(pcm, rate, ts).packets)
                out.push_back(p);
            out.push_back({MediaPacket::Video, ts, video.encode(pictures()[size_t(i % kFrames)], s).body});
        }
        return out;
    }();
    return packets;
}

// The same picture size as H.264 and AAC, made by the ffmpeg tool (what a newer publisher sends).
const std::vector<MediaPacket>& h264Stream() {
    static const std::vector<MediaPacket> packets = [] {
        std::vector<MediaPacket> out;
        const QString path = QDir::tempPath() + "/halvex-media-bench-h264.flv";
        QProcess p;
        p.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y",
                           "-f",           "lavfi",     "-i",    "testsrc=size=640x480:rate=10",
                           "-f",           "lavfi",     "-i",    "sine=frequency=440:sample_rate=44100",
                           "-t",           "5",         "-c:v",  "libx264",
                           "-preset",      "veryfast",  "-g",    "30",
                           "-pix_fmt",     "yuv420p",   "-c:a",  "aac",
                           "-f",           "flv",       path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return out;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QByteArray data = f.readAll();
        QFile::remove(path);
        // Tags after the 9-byte header and the first previous-tag-size.
        qsizetype pos = 13;
        while (pos + 11 <= data.size()) {
            const auto* h = reinterpret_cast<const quint8*>(data.constData() + pos);
            const qsizetype size = (h[1] << 16) | (h[2] << 8) | h[3];
            const quint32 ts = quint32((h[4] << 16) | (h[5] << 8) | h[6]) | (quint32(h[7]) << 24);
            if (pos + 11 + size > data.size())
                break;
            if (h[0] == 8 || h[0] == 9)
                out.push_back(
                    {h[0] == 9 ? MediaPacket::Video : MediaPacket::Audio, ts, data.mid(pos + 11, size)});
            pos += 11 + size + 4;
        }
        return out;
    }();
    return packets;
}

// Plays `streams` copies of the stream at its own pace for its length, all at once.
void BM_PlayConcurrentStreams(benchmark::State& state) {
    const int streams = int(state.range(0));
    const auto& packets = state.range(1) ? h264Stream() : sparkStream();
    state.SetLabel(state.range(1) ? "H.264 + AAC" : "Spark + Nellymoser 22 kHz");
    for (auto _ : state) {
        std::vector<std::unique_ptr<MediaPlayer>> players;
        std::vector<std::unique_ptr<QVideoSink>> sinks;
        for (int i = 0; i < streams; ++i) {
            players.push_back(std::make_unique<MediaPlayer>());
            sinks.push_back(std::make_unique<QVideoSink>());
            players.back()->setVideoSink(sinks.back().get());
            players.back()->setAudioOutput(std::make_unique<NullAudioOutput>());
        }
        spin(50); // threads up
        const double cpu0 = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        size_t next = 0;
        QTimer feeder;
        feeder.setTimerType(Qt::PreciseTimer);
        QEventLoop loop;
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            while (next < packets.size() && packets[next].timestamp <= clock.elapsed()) {
                for (auto& p : players)
                    p->push(packets[next]);
                ++next;
            }
            if (next == packets.size())
                loop.quit();
        });
        feeder.start(5);
        loop.exec();
        spin(300); // the jitter buffer and the decoders drain
        const double cpu = processCpuSeconds() - cpu0;
        const double seconds = clock.elapsed() / 1000.0;
        qint64 decoded = 0, dropped = 0;
        for (auto& p : players) {
            decoded += p->decodedFrames();
            dropped += p->droppedFrames();
        }
        state.counters["pictures_decoded"] = double(decoded);
        state.counters["pictures_dropped"] = double(dropped);
        state.counters["cpu_percent"] = cpu * 100 / seconds;
        state.counters["cpu_ms_per_picture"] = decoded ? cpu * 1000 / double(decoded) : 0;
    }
}
BENCHMARK(BM_PlayConcurrentStreams)
    ->ArgsProduct({{1, 4, 10}, {0, 1}})
    ->ArgNames({"streams", "h264"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
