/*
 * Adds an Asset row to a room's tables and flushes the room, so that a test need not wait for the
 * row to go out.
 */
#include "standin/media/testing/AssetRows.h"

#include "standin/media/Room.h"
#include "standin/media/TableSchema.h"

namespace standin::media::testing {

int showAsset(Room& room, const QString& name, const QString& type, const QString& url, double secondsAgo) {
    auto& tables = room.tables();
    // The asset is tied to the first Room row, so the tables must already hold one.
    const int id = tables.add(table::Asset, {{"Name", name},
                                             {"Type", type},
                                             {"Url", url},
                                             {"OpenTimeStamp", room.now() - secondsAgo},
                                             {"RoomID", tables.rows(table::Room).begin()->first}});
    room.flush();
    return id;
}

} // namespace standin::media::testing
