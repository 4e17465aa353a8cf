/*
 * Measures the RTMP chunk layer and the command codec in memory, with no socket. mediaSecond makes
 * synthetic messages; wire turns ten seconds of them into one byte stream for the reassembly run,
 * while the writer run serialises the same messages inside its timed loop. Both prepare their
 * input before timing starts and use a new reader or writer per iteration, since these keep
 * per-stream state. The decode run parses one encoded command repeatedly.
 */
#include "platform/rtmp/protocol/ChunkReader.h"
#include "platform/rtmp/protocol/ChunkWriter.h"
#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/protocol/ControlMessages.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace platform::rtmp;
using platform::amf::Value;

namespace {

// About a second of a speaker's stream: 11 video frames (one key frame of 12 KB, the rest 1.5 KB)
// and 63 Nellymoser packets of 65 bytes, interleaved by time, on their own chunk streams.
std::vector<Message> mediaSecond(quint32 base) {
    std::vector<Message> out;
    for (int i = 0; i < 63; ++i) {
        const quint32 t = base + quint32(i * 16);
        // Every sixth step of 16 ms carries a video frame, so i = 0, 6, ... 60 gives frames 96 ms
        // apart. The frame goes in before the audio packet of the same time.
        if (i % 6 == 0) {
            const int size = i == 0 ? 12000 : 1500;
            out.push_back(Message{csid::Video, t, 9, 1, QByteArray(size, char(i))});
        }
        out.push_back(Message{csid::Audio, t, 8, 1, QByteArray(65, char(i))});
    }
    return out;
}

QByteArray wire(quint32 chunkSize, int seconds) {
    ChunkWriter w;
    QByteArray out;
    // The announcement has to be written before the writer switches: the reader learns the new
    // size only from this message, so it must still be chunked at the old size.
    w.write(out, control::setChunkSize(chunkSize));
    w.setChunkSize(chunkSize);
    for (int s = 0; s < seconds; ++s)
        for (const Message& m : mediaSecond(quint32(s * 1000)))
            w.write(out, m);
    return out;
}

// state.range(0): chunk size. Fed in 16 KB reads, as a socket hands them over.
void BM_ChunkReassembly(benchmark::State& state) {
    const QByteArray bytes = wire(quint32(state.range(0)), 10);
    constexpr qsizetype kRead = 16 * 1024;
    qint64 messages = 0;
    for (auto _ : state) {
        ChunkReader r;
        for (qsizetype pos = 0; pos < bytes.size(); pos += kRead) {
            r.feed(QByteArrayView(bytes).sliced(pos, qMin(kRead, bytes.size() - pos)));
            // One read may complete several messages or none, so the reader is drained until it
            // has no whole message left; a partial one waits for the next feed.
            while (auto m = r.next()) {
                benchmark::DoNotOptimize(m->payload.constData());
                ++messages;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["messages/s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChunkReassembly)->Arg(128)->Arg(4096);

void BM_ChunkWriter(benchmark::State& state) {
    std::vector<Message> msgs;
    for (int s = 0; s < 10; ++s)
        for (Message& m : mediaSecond(quint32(s * 1000)))
            msgs.push_back(std::move(m));
    qint64 bytes = 0;
    for (auto _ : state) {
        ChunkWriter w;
        w.setChunkSize(quint32(state.range(0)));
        QByteArray out;
        for (const Message& m : msgs)
            w.write(out, m);
        // Counts the output with its chunk headers, so the rate is of wire bytes, not payload.
        bytes += out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ChunkWriter)->Arg(128)->Arg(4096);

// A server call of the room protocol with a row event, in the AMF3 framing.
void BM_CommandDecode(benchmark::State& state) {
    const Value row = Value::object({{"EventID", 1234},
                                     {"TableName", "RoomMember"},
                                     {"ID", 17},
                                     {"Key", "HandRaised"},
                                     {"Value", true},
                                     {"TimeStamp", 1.7e9}});
    const Message m = encodeCommand(Command{"UpdateEvent", 0, nullptr, {row}}, ObjectEncoding::Amf3);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeCommand(m).args.size());
    state.SetBytesProcessed(state.iterations() * m.payload.size());
}
BENCHMARK(BM_CommandDecode);

} // namespace

BENCHMARK_MAIN();
