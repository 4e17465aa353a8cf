// The room screens' models on a large room: a key frame of 10,000 chat lines and 5,000 members
// applied with the chat and the three member lists following it, against the same key frame applied
// to a bare room database, in the same run; each also as a reconnect, the key frame again over the
// room it filled. The ratio is the models' share of getting the room on screen (drawing the first
// frame is not included).
#include "roomapi/datamodel/Entities.h"
#include "support/BenchRoom.h"
#include "ui/room/ChatOutputList.h"
#include "ui/room/MemberList.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace roomapi;
using platform::amf::Value;

namespace {

// The owner of the room database, reachable as the chain's "API" link.
class BenchApi : public benchsupport::BenchOwner {
    Q_OBJECT
    Q_PROPERTY(roomapi::RoomState* Room READ Room CONSTANT)
public:
    BenchApi() : m_room(std::make_unique<RoomState>(this)) {}
    RoomState* Room() const { return m_room.get(); }

private:
    std::unique_ptr<RoomState> m_room;
};

class BenchSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* API READ API CONSTANT)
public:
    QObject* API() { return &api; }
    BenchApi api;
};

class BenchController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ session CONSTANT)
    Q_PROPERTY(bool isInitialized READ isInitialized CONSTANT)
public:
    QObject* session() { return &s; }
    bool isInitialized() const { return true; }
    BenchSession s;
};

constexpr int kMembers = 5000;
constexpr int kChatLines = 10000;

// The key frame as the server sends it: every table cleared, then the rows, as bulk records.
QList<Value> keyFrame() {
    QList<Value> records;
    for (const QString& table : RoomState::TopDownTableList())
        records << Value::object({{"EventID", 0}, {"TableName", table}});
    auto add = [&](const char* table, int id, std::initializer_list<Value::Member> fields) {
        QList<Value::Member> all(fields);
        all.prepend({"ID", id});
        records << Value::object({{"EventID", 0},
                                  {"TableName", QString::fromLatin1(table)},
                                  {"ID", QString::number(id)},
                                  {"Value", Value::object(all)}});
    };
    add("Room", 1, {{"HandPollEnabled", true}});
    for (int g = 1; g <= 4; ++g)
        add("Group", g, {{"RoomID", 1}});
    add("ChatChannel", 1, {{"Name", "Main"}, {"RoomID", 1}, {"TextChatEnabled", true}});
    for (int m = 1; m <= kMembers; ++m) {
        add("RoomMember", m,
            {{"Name", QStringLiteral("Member %1").arg(m)}, {"RoomPosition", m}, {"RoomID", 1}});
        add("Group_RoomMember", m,
            {{"GroupID", QString::number(m <= 5    ? 1
                                         : m <= 20 ? 2
                                                   : 3)},
             {"RoomMemberID", m}});
    }
    for (int i = 1; i <= kChatLines; ++i)
        add("TextMessage", i,
            {{"Name", QStringLiteral("Member %1").arg(i % kMembers + 1)},
             {"Message", QStringLiteral("line %1 & <more>").arg(i)},
             {"ChatChannelID", 1},
             {"RoomMemberID", i % kMembers + 1}});
    return records;
}

// The key frame applied the app's way; with `again` it first fills the room, untimed (a reconnect's
// key frame comes over a full room).
void apply(benchmark::State& state, RoomState& room, const QList<Value>& records) {
    if (state.range(0) == 1) {
        state.PauseTiming();
        benchsupport::applyBulk(room, records);
        room.setKeyFrameLoaded(true);
        state.ResumeTiming();
    }
    benchsupport::applyBulk(room, records);
    room.setKeyFrameLoaded(true);
}

// Arg 1: the key frame comes again over the room it filled (a reconnect), and only that is timed.
void BM_KeyFrameBare(benchmark::State& state) {
    const auto rows = keyFrame();
    for (auto _ : state) {
        BenchController controller;
        apply(state, *controller.s.api.Room(), rows);
        benchmark::DoNotOptimize(
            controller.s.api.Room()->GetCollection(QStringLiteral("TextMessage"))->count());
    }
}
BENCHMARK(BM_KeyFrameBare)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KeyFrameWithRoomModels(benchmark::State& state) {
    const auto rows = keyFrame();
    for (auto _ : state) {
        BenchController controller;
        ui::room::ChatOutputList chat;
        chat.setController(&controller);
        ui::room::MemberList lists[3];
        const ui::room::MemberList::Group groups[] = {ui::room::MemberList::Group::Administrators,
                                                      ui::room::MemberList::Group::Moderators,
                                                      ui::room::MemberList::Group::Participants};
        for (int i = 0; i < 3; ++i) {
            lists[i].setGroup(groups[i]);
            lists[i].setController(&controller);
        }
        apply(state, *controller.s.api.Room(), rows);
        if (chat.rowCount() != kChatLines || lists[2].rowCount() != kMembers - 20)
            state.SkipWithError("the models did not follow the key frame");
    }
}
BENCHMARK(BM_KeyFrameWithRoomModels)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "RoomViewsBench.moc"
