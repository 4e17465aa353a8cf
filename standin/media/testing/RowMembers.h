#pragma once

namespace standin::media {
class Room;
}

namespace standin::media::testing {

// Fills `room` with `count` participants that are rows only ("Member 1" ...), without connections,
// as the join and reconnect benchmarks need a big room; the changes are taken, so no member hears of
// them. Returns the last member's ID (0 when count is 0).
int addRowMembers(Room& room, int count);

} // namespace standin::media::testing
