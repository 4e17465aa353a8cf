// AMF3 decode and encode of a key-frame-like bulk: 20,000 row events in one array, as an
// UpdateEventBulk carries them.
//
//   amf_bench --amf-bulk-out=DIR   also writes the bulk bytes (bulk-typed.amf3, bulk-anonymous.amf3)
//                                  for decode_bulk.js, which times bytearray-node on the same bytes.

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <memory>

using namespace platform::amf;

namespace {

constexpr int kRows = 20000;

// typed: the row value is a sealed typed object, as class instances travel. anonymous: the same
// fields in a dynamic anonymous object (the form bytearray-node can read back).
Value bulk(bool typed) {
    static const char* const tables[] = {"RoomUser", "Message", "Room", "Poll"};
    static const char* const statuses[] = {"online", "away", "speaking", "muted"};
    auto rowTraits = std::make_shared<Traits>(Traits{
        "RoomUser", {"ID", "RoomID", "Name", "Role", "Status", "Joined", "Score", "Muted"}, false, false});
    QList<Value> events;
    events.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const QList<Value> fields = {
            i + 1,          1000 + i % 50,   QStringLiteral("user%1").arg(i),
            i % 4,          statuses[i % 4], Value::date(1700000000000.0 + i * 1000.0),
            i * 0.5 + 0.25, i % 7 == 0};
        Value row;
        if (typed) {
            row = Value::objectWithTraits(rowTraits, fields);
        } else {
            QList<Value::Member> members;
            for (qsizetype f = 0; f < fields.size(); ++f)
                members.emplace_back(rowTraits->sealedNames[f], fields[f]);
            row = Value::object(members);
        }
        events << Value::object({{"EventID", i},
                                 {"TableName", tables[i % 4]},
                                 {"ID", i + 1},
                                 {"Key", nullptr},
                                 {"Value", row},
                                 {"TimeStamp", 1700000000000.0 + i}});
    }
    return Value::array(events);
}

const QByteArray& bulkBytes(bool typed) {
    static const QByteArray typedBytes = Amf3Writer::encode(bulk(true), {.references = true});
    static const QByteArray anonymousBytes = Amf3Writer::encode(bulk(false), {.references = true});
    return typed ? typedBytes : anonymousBytes;
}

void decode(benchmark::State& state, bool typed) {
    const QByteArray& bytes = bulkBytes(typed);
    for (auto _ : state) {
        Value v = Amf3Reader::decode(bytes);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["bytes"] = double(bytes.size());
}

void encode(benchmark::State& state, bool typed, bool references) {
    const Value v = bulk(typed);
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray out = Amf3Writer::encode(v, {.references = references});
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["bytes"] = double(size);
}

} // namespace

BENCHMARK_CAPTURE(decode, typed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, anonymous, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, typed_references, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, typed_inline, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, anonymous_references, false, true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    constexpr const char* kOut = "--amf-bulk-out=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOut, std::strlen(kOut)) != 0)
            continue;
        const QDir dir(QString::fromLocal8Bit(argv[i] + std::strlen(kOut)));
        for (bool typed : {true, false}) {
            QFile f(dir.filePath(typed ? QStringLiteral("bulk-typed.amf3")
                                       : QStringLiteral("bulk-anonymous.amf3")));
            if (!f.open(QIODevice::WriteOnly) || f.write(bulkBytes(typed)) != bulkBytes(typed).size())
                return 1;
        }
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
