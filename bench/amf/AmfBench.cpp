// AMF3 decode and encode of a key-frame-like bulk: 20,000 row events in one array, as an
// UpdateEventBulk carries them.
//
//   amf_bench --amf-bulk-out=DIR   also writes the bulk bytes (bulk-typed.amf3, bulk-anonymous.amf3)
//                                  for decode_bulk.js, which times bytearray-node on the same bytes.
//
// decode_vs_bytearray_node pairs our decode of the anonymous bulk with bytearray-node's in the same
// run: each iteration times a loop of our decodes, then starts node on decode_bulk.js with the same
// bytes, which decodes them a few times to warm up and then times its own loop of as many decodes.
// Both figures are the mean of a warm loop that includes letting go of each decoded value (node's
// collector runs inside its loop); starting node and reading the file are outside its figure. The
// ratio printed is node's time over ours, the median of the iterations.

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "support/Stats.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace platform::amf;
using benchsupport::median;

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

constexpr int kPairedRounds = 10;

// bytearray-node's mean milliseconds per decode of the file, as its own loop times it.
std::optional<double> peerDecodeMs(const QString& file, QString* error) {
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral(HALVEX_NPM_MODULES));
    node.setProcessEnvironment(env);
    node.start(QStringLiteral("node"),
               {QStringLiteral(HALVEX_AMF_DECODE_SCRIPT), file, QString::number(kPairedRounds)});
    if (!node.waitForFinished(120'000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        *error =
            QStringLiteral("bytearray-node failed: ") + QString::fromLocal8Bit(node.readAllStandardError());
        return std::nullopt;
    }
    const QJsonObject result = QJsonDocument::fromJson(node.readAllStandardOutput().trimmed()).object();
    if (!result.value(QStringLiteral("msPerDecode")).isDouble()) {
        *error = QStringLiteral("bytearray-node printed no timing");
        return std::nullopt;
    }
    return result.value(QStringLiteral("msPerDecode")).toDouble();
}

void decode_vs_bytearray_node(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() ||
        !QFileInfo::exists(QStringLiteral(HALVEX_NPM_MODULES "/bytearray-node/package.json"))) {
        state.SkipWithError("node with bytearray-node is missing (scripts/setup installs it)");
        return;
    }
    const QByteArray& bytes = bulkBytes(false);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bulk-anonymous.amf3"));
    QFile out(file);
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        state.SkipWithError("could not write the bulk for the peer");
        return;
    }
    out.close();
    std::vector<double> ours, theirs, ratios;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kPairedRounds; ++i) {
            Value v = Amf3Reader::decode(bytes);
            benchmark::DoNotOptimize(v);
        }
        const double ms = double(t.nsecsElapsed()) / 1e6 / kPairedRounds;
        QString error;
        const std::optional<double> peer = peerDecodeMs(file, &error);
        if (!peer) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(ms / 1000);
        ours.push_back(ms);
        theirs.push_back(*peer);
        ratios.push_back(*peer / ms);
    }
    state.counters["ours_ms"] = median(ours);
    state.counters["bytearray_node_ms"] = median(theirs);
    state.counters["ratio_node_to_ours"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["bytes"] = double(bytes.size());
}

} // namespace

BENCHMARK(decode_vs_bytearray_node)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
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
