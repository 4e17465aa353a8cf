// The room database under load: a key frame of 20,000 records (bare, and with QML list views on
// the chat, members and queue), against decoding the same bulk from AMF3 (BM_ApplyToDecodeRatio
// pairs the two in each iteration and prints their ratio); Clear of a long chat; and a second's
// worth of mixed row events with the views attached.
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "roomapi/datamodel/Entities.h"
#include "support/BenchRoom.h"
#include "support/Stats.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace roomapi;
using benchsupport::applyBulk;
using benchsupport::BenchOwner;
using benchsupport::flushDeletes;
using benchsupport::median;
using platform::amf::Value;

namespace {

// The member count sets the size of four tables that get one row per member (RoomMember,
// Group_RoomMember, Mic and RoomMember_ChatChannel), so a change here moves the number of Cam rows
// by four times as much the other way.
constexpr int kMembers = 2000;
// Also the number of chat channels and streams: queue q points at channel q and stream q, so the
// three tables must stay the same length.
constexpr int kQueues = 10;
constexpr int kSpeakers = 200;
constexpr int kChatLines = 10000;
constexpr int kAssets = 100;

// Three shapes of record are used in these benchmarks: null ID, key and value clear a table; an ID
// with a null key and an object carries a whole row; an ID with a key and a value changes one
// field of a row.
Value event(int number, const QString& table, const Value& id, const Value& key, const Value& value) {
    return Value::object(
        {{"EventID", number}, {"TableName", table}, {"ID", id}, {"Key", key}, {"Value", value}});
}

// The records of one key frame: the clears, then every row, parents first; 20,000 in all.
QList<Value> keyFrame() {
    QList<Value> records;
    // Shared by the clears and the rows, so event numbers run on without a gap from 1 to 20,000.
    int n = 0;
    for (const QString& table : RoomState::TopDownTableList())
        records << event(++n, table, Value::null(), Value::null(), Value::null());
    // Makes a whole-row record. The ID goes in twice, as a string in the record and as a number
    // among the row's fields; `fields` is taken by value, so prepending to it leaves the caller's
    // list alone.
    auto add = [&](const char* table, int id, QList<Value::Member> fields) {
        fields.prepend({"ID", id});
        records << event(++n, QString::fromLatin1(table), QString::number(id), Value::null(),
                         Value::object(fields));
    };
    add("Settings", 1, {{"DefaultSpeakerTime", 120}});
    add("Room", 1, {{"SettingsID", 1}, {"HandPollEnabled", true}});
    for (int g = 1; g <= 4; ++g)
        add("Group", g, {{"Name", QStringLiteral("Group %1").arg(g)}, {"RoomID", 1}});
    for (int m = 1; m <= kMembers; ++m)
        add("RoomMember", m,
            {{"Name", QStringLiteral("Member %1").arg(m)},
             {"RoomPosition", m},
             {"RoomID", 1},
             {"RoomStatus", "Present"},
             {"Type", "Participant"},
             {"Volume", 50}});
    // Members 1 to 5 go to group 1 and the other 1,995 to group 3, which leaves groups 2 and 4
    // empty. GroupID is sent as a string here while RoomMemberID is a number.
    for (int m = 1; m <= kMembers; ++m)
        add("Group_RoomMember", m, {{"GroupID", QString::number(m <= 5 ? 1 : 3)}, {"RoomMemberID", m}});
    for (int c = 1; c <= kQueues; ++c)
        add("ChatChannel", c,
            {{"Name", QStringLiteral("Channel %1").arg(c)}, {"RoomID", 1}, {"TextChatEnabled", true}});
    // Streams come before the queues because each SpeakersQueue row names its stream and its
    // channel by ID.
    for (int s = 1; s <= kQueues; ++s)
        add("FMSStream", s, {{"Name", QStringLiteral("queue_%1").arg(s)}});
    for (int q = 1; q <= kQueues; ++q)
        add("SpeakersQueue", q,
            {{"Name", QStringLiteral("Queue %1").arg(q)},
             {"ChatChannelID", q},
             {"FMSStreamID", q},
             {"Enabled", true}});
    for (int m = 1; m <= kMembers; ++m)
        add("Mic", m, {{"Name", "Built-in"}, {"Selected", true}, {"RoomMemberID", m}});
    // Counts the records so far and the tables still to come. Apart from the clears, 6,036 rows
    // are in by now and 12,300 follow, so the cameras number 1,664 less one for each table
    // cleared. Tables added after this point must be subtracted here too, and larger constants can
    // drive the count below zero: the loop then adds no camera and the total passes 20,000.
    const int cams =
        20000 - int(records.size()) - kAssets - kChatLines - kSpeakers - kMembers; // fills up to 20,000
    for (int m = 1; m <= cams; ++m)
        add("Cam", m, {{"Name", "Front"}, {"Selected", true}, {"RoomMemberID", m}});
    for (int a = 1; a <= kAssets; ++a)
        add("Asset", a,
            {{"Name", QStringLiteral("Asset %1").arg(a)},
             {"Type", "Image"},
             {"Url", "http://127.0.0.1/a.png"},
             {"RoomID", 1},
             {"ScreenPosition", Value::object({{"x", a}, {"y", 0}})}});
    for (int t = 1; t <= kChatLines; ++t)
        add("TextMessage", t,
            {{"Name", QStringLiteral("Member %1").arg(t % kMembers + 1)},
             {"Message", QStringLiteral("chat line number %1 of the room").arg(t)},
             {"Time", Value::date(1.7e12 + t)},
             {"ChatChannelID", 1},
             {"RoomMemberID", t % kMembers + 1}});
    // All speakers stand in queue 1 at positions 0 to 199. Steps of seven spread them over the
    // members without a repeat: speaker 1 is member 8, speaker 200 is member 1,401.
    for (int s = 1; s <= kSpeakers; ++s)
        add("Speaker", s,
            {{"SpeakersQueueID", 1},
             {"RoomMemberID", s * 7 % kMembers + 1},
             {"SpeakerPosition", s - 1},
             {"TimeRemaining", 60},
             {"StartedSpeakingTime", 1000.0}});
    for (int m = 1; m <= kMembers; ++m)
        add("RoomMember_ChatChannel", m, {{"RoomMemberID", m}, {"ChatChannelID", 1}, {"Type", "Member"}});
    return records;
}

// Built on the first call and shared by the benchmarks after that. They call it ahead of their
// timing loops, so building the records is not measured.
const QList<Value>& decodedKeyFrame() {
    static const QList<Value> records = keyFrame();
    return records;
}

const QByteArray& encodedKeyFrame() {
    // As a server sends a bulk: one AMF3 array, strings and traits by reference.
    static const QByteArray bytes = platform::amf::Amf3Writer::encode(Value::array(decodedKeyFrame()),
                                                                      platform::amf::EncodeOptions{true});
    return bytes;
}

// A database with the three list views of the room screen bound to it.
struct ViewedRoom {
    // The order of these members matters. They are destroyed in reverse, so the engine and its
    // views go before the database they are bound to, and the database before the owner it was
    // given.
    BenchOwner owner;
    RoomState db{&owner};
    QQmlApplicationEngine engine;

    ViewedRoom() {
        // Set before the QML is loaded, so that its bindings find `room` when they are first
        // evaluated.
        engine.rootContext()->setContextProperty("room", &db);
        engine.loadData(benchsupport::kRoomListViewsQml);
        // A load that fails leaves no root object. Stopping here keeps the benchmarks from timing
        // a database without views under the name of one with them.
        if (engine.rootObjects().isEmpty())
            qFatal("the views did not load");
        // Gets the events from loading out of the way before a caller starts timing.
        QCoreApplication::processEvents();
    }
};

void BM_DecodeKeyFrameAmf3(benchmark::State& state) {
    const QByteArray& bytes = encodedKeyFrame();
    for (auto _ : state) {
        // The value lives for one pass of the loop, so its destruction is timed along with the
        // decoding.
        Value v = platform::amf::Amf3Reader::decode(bytes);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * decodedKeyFrame().size());
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodeKeyFrameAmf3)->Unit(benchmark::kMillisecond);

void BM_ApplyKeyFrame(benchmark::State& state) {
    const QList<Value>& records = decodedKeyFrame();
    for (auto _ : state) {
        // Making the database, and further down destroying it, stay off the clock; each pass
        // applies the records to a database that has never held a row.
        state.PauseTiming();
        auto owner = std::make_unique<BenchOwner>();
        auto db = std::make_unique<RoomState>(owner.get());
        state.ResumeTiming();
        applyBulk(*db, records);
        state.PauseTiming();
        db.reset();
        // Run inside the pause so that deletions left pending by this database do not land in the
        // next pass's timing.
        flushDeletes();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_ApplyKeyFrame)->Unit(benchmark::kMillisecond);

// Applying the key frame to a bare database against decoding its bytes, paired in each iteration
// (decode, then apply the records it gave), so that a burst of load on a shared machine falls on
// both sides of one ratio. The decode includes letting go of the decoded values, as
// BM_DecodeKeyFrameAmf3 does; the apply does not include making or destroying the database.
void BM_ApplyToDecodeRatio(benchmark::State& state) {
    const QByteArray& bytes = encodedKeyFrame();
    std::vector<double> decode, apply, ratios;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The list is kept for the apply step, so the cost of releasing it is measured separately
        // below and added to the decode time.
        QList<Value> records = platform::amf::Amf3Reader::decode(bytes).elements();
        const double decodeMs = double(t.nsecsElapsed()) / 1e6;
        auto owner = std::make_unique<BenchOwner>();
        auto db = std::make_unique<RoomState>(owner.get());
        t.start();
        applyBulk(*db, records);
        const double applyMs = double(t.nsecsElapsed()) / 1e6;
        // The database goes before the release is timed, so that rows which may share values with
        // the list cannot keep them alive past clear().
        db.reset();
        flushDeletes();
        t.start();
        records.clear();
        const double releaseMs = double(t.nsecsElapsed()) / 1e6;
        // The benchmark's own time column shows the apply alone, in seconds: 30 ms is passed as
        // 0.03. Decode times appear only in the counters.
        state.SetIterationTime(applyMs / 1000);
        decode.push_back(decodeMs + releaseMs);
        apply.push_back(applyMs);
        // With 40 ms of decoding, 10 ms of release and 100 ms of applying, the ratio is 100 / (40
        // + 10) = 2. The counter is the median of these ratios, not the ratio of the two medians.
        ratios.push_back(applyMs / (decodeMs + releaseMs));
    }
    state.SetLabel("decode: Amf3Reader::decode of the bulk's bytes and letting go of the values; "
                   "apply: IncomingAPI's reading and UpdateState of each record into a bare database");
    state.counters["decode_ms"] = median(decode);
    state.counters["apply_ms"] = median(apply);
    state.counters["apply_to_decode"] = median(ratios);
    state.counters["apply_to_decode_min"] = *std::min_element(ratios.begin(), ratios.end());
}
// UseManualTime makes the library take the time given to SetIterationTime instead of its own
// clock.
BENCHMARK(BM_ApplyToDecodeRatio)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ApplyKeyFrameWithViews(benchmark::State& state) {
    const QList<Value>& records = decodedKeyFrame();
    // One room serves all passes, so loading the views is paid once, outside the loop.
    ViewedRoom room;
    for (auto _ : state) {
        state.PauseTiming();
        room.db.Clear();
        flushDeletes();
        // Lets the views react to the emptied tables while the clock is stopped; otherwise that
        // work would be counted with the next key frame.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        applyBulk(room.db, records);
        QCoreApplication::processEvents(); // the views lay out and draw what arrived
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_ApplyKeyFrameWithViews)->Unit(benchmark::kMillisecond);

// Like BM_ApplyKeyFrame but with one database used again in each pass, so the two figures compare
// a refilled database with a new one. The first pass here still meets a database that was never
// filled.
void BM_ApplyKeyFrameAfterClear(benchmark::State& state) {
    const QList<Value>& records = decodedKeyFrame();
    BenchOwner owner;
    RoomState db(&owner);
    for (auto _ : state) {
        state.PauseTiming();
        db.Clear();
        flushDeletes();
        state.ResumeTiming();
        applyBulk(db, records);
    }
}
BENCHMARK(BM_ApplyKeyFrameAfterClear)->Unit(benchmark::kMillisecond);

void BM_ClearLongChat(benchmark::State& state) {
    const int lines = int(state.range(0));
    // The smallest set of parents a chat line refers to: a room, a channel and a member. They take
    // event numbers 1 to 3, so line t is event 3 + t.
    QList<Value> records;
    records << event(1, "Room", "1", Value::null(), Value::object({{"ID", 1}}));
    records << event(2, "ChatChannel", "1", Value::null(), Value::object({{"ID", 1}, {"RoomID", 1}}));
    records << event(3, "RoomMember", "1", Value::null(), Value::object({{"ID", 1}, {"RoomID", 1}}));
    for (int t = 1; t <= lines; ++t)
        records << event(
            3 + t, "TextMessage", QString::number(t), Value::null(),
            Value::object({{"ID", t}, {"Message", "line"}, {"ChatChannelID", 1}, {"RoomMemberID", 1}}));
    BenchOwner owner;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<RoomState>(&owner);
        applyBulk(*db, records);
        state.ResumeTiming();
        db->Clear();
        flushDeletes(); // the rows themselves go too
        state.PauseTiming();
        // Only the emptied database is left to destroy here, off the clock.
        db.reset();
        flushDeletes();
        state.ResumeTiming();
    }
    // Gives the line count to the Complexity(oN) fit, which needs both sizes, 10,000 and 50,000,
    // to show whether the time grows in proportion to the lines.
    state.SetComplexityN(lines);
}
BENCHMARK(BM_ClearLongChat)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Lookups by ID in a table of 20,000 rows that arrived in ascending (0), reverse (1) or random (2)
// ID order: each row looked up once per iteration. The cost must not depend on the order.
void BM_LookupByID(benchmark::State& state) {
    constexpr int kRows = 20000;
    QList<int> ids;
    for (int id = 1; id <= kRows; ++id)
        ids << id;
    // Argument 0 falls through and keeps the ascending order. The shuffle has a fixed seed, so
    // repeated runs of the same build insert in the same order.
    if (state.range(0) == 1)
        std::reverse(ids.begin(), ids.end());
    else if (state.range(0) == 2)
        std::shuffle(ids.begin(), ids.end(), std::mt19937(42));
    BenchOwner owner;
    RoomState db(&owner);
    EntityCollection* table = db.WhiteboardList();
    for (int id : ids)
        table->AddEntity(Value::object({{"ID", id}}));
    // The lookups go in ascending ID order whatever the argument; only the order of insertion,
    // done before the loop, differs between the three runs.
    for (auto _ : state)
        for (int id = 1; id <= kRows; ++id)
            benchmark::DoNotOptimize(table->GetIndexByID(id));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LookupByID)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One second of a busy room: 200 events mixed across chat lines, moves in the 200-speaker queue
// and moves among the 2,000 members, with the views attached and redrawn once.
void BM_RowEventsWithViews(benchmark::State& state) {
    ViewedRoom room;
    applyBulk(room.db, decodedKeyFrame());
    QCoreApplication::processEvents();
    QRandomGenerator random(42);
    // New lines carry on from the key frame's last ID, the first being 10,001, so each adds a row
    // instead of touching an existing one.
    int nextLine = kChatLines;
    // Starts well above the 20,000 event numbers of the key frame, so numbers keep rising.
    int number = 100000;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Of 200 events, 67 are chat lines, 67 are speaker moves and 66 are member moves.
            switch (i % 3) {
            case 0: {
                const int id = ++nextLine;
                room.db.UpdateState(++number, "TextMessage", QString::number(id), Value::null(),
                                    Value::object({{"ID", id},
                                                   {"Name", "Member 9"},
                                                   {"Message", "another line"},
                                                   {"ChatChannelID", 1},
                                                   {"RoomMemberID", 9}}));
                break;
            }
            case 1:
                // The upper bound of bounded() is exclusive: IDs fall in 1 to 200 and positions in
                // 0 to 199, so the ID names a speaker from the key frame. The new position may
                // equal the old one or another speaker's.
                room.db.UpdateState(++number, "Speaker", QString::number(random.bounded(1, kSpeakers + 1)),
                                    "SpeakerPosition", random.bounded(0, kSpeakers));
                break;
            default:
                room.db.UpdateState(++number, "RoomMember", QString::number(random.bounded(1, kMembers + 1)),
                                    "RoomPosition", random.bounded(0, kMembers));
                break;
            }
        }
        // Once per 200 events, so the views handle queued work for the whole batch together.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 200);
    // A rate turned upside down gives seconds per event: 10,000 events in 0.5 s come out as 50
    // microseconds.
    state.counters["per_event"] = benchmark::Counter(
        double(state.iterations()) * 200, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The count is fixed because the chat is not reset between passes: 50 passes add 3,350 lines,
// ending at 13,350. A count chosen by the library would change the amount of chat being measured.
BENCHMARK(BM_RowEventsWithViews)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    // Both variables must be set before the application object and the first view exist, since Qt
    // picks its platform plugin and drawing backend then. A value already in the environment wins,
    // so the views can be run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // Created before any benchmark runs, as the QML engine and processEvents() need it, and it
    // outlives the views they create.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
