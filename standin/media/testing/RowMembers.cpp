#include "standin/media/testing/RowMembers.h"

#include "standin/media/Room.h"
#include "standin/media/TableSchema.h"
#include "standin/media/testing/MediaStandin.h"

#include <QString>
#include <iterator>
#include <memory>

namespace standin::media::testing {

int addRowMembers(Room& room, int count) {
    auto& tables = room.tables();
    const int roomId = tables.rows(table::Room).begin()->first;
    auto group = tables.rows(table::Group).begin();
    std::advance(group, 2); // participants
    const int channel = tables.rows(table::ChatChannel).begin()->first;
    int last = 0;
    for (int i = 1; i <= count; ++i) {
        last = tables.add(table::RoomMember, {{"Name", QStringLiteral("Member %1").arg(i)},
                                              {"RoomPosition", 1000 + i},
                                              {"RoomStatus", "Occupied"},
                                              {"Type", "Participant"},
                                              {"Volume", 50},
                                              {"RoomID", roomId}});
        tables.add(table::Group_RoomMember, {{"GroupID", group->first}, {"RoomMemberID", last}});
        tables.add(table::RoomMember_ChatChannel,
                   {{"RoomMemberID", last}, {"ChatChannelID", channel}, {"Type", "Member"}});
    }
    tables.takeChanges();
    return last;
}

namespace {
std::unique_ptr<MediaStandin> g_standin;
int g_filled = 0;
} // namespace

MediaStandin& standinWithRowMembers(int members) {
    auto& standin = g_standin;
    int& filled = g_filled;
    if (standin && filled == members)
        return *standin;
    standin.reset();
    filled = members;
    MediaStandin::Options o;
    o.rooms.maxMembersPerRoom = members + 10;
    o.rooms.askForDevicesOnJoin = false;
    standin = std::make_unique<MediaStandin>(o);
    addRowMembers(*standin->server().openRoom(QStringLiteral("lobby")), members - 1);
    return *standin;
}

void releaseStandinWithRowMembers() {
    g_standin.reset();
    g_filled = 0;
}

} // namespace standin::media::testing
