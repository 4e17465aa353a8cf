#pragma once

namespace standin::media {
class Room;
}

namespace standin::media::testing {

class MediaStandin;

// Fills `room` with `count` participants that are rows only ("Member 1" ...), without connections,
// as the join and reconnect benchmarks need a big room; the changes are taken, so no member hears of
// them. Returns the last member's ID (0 when count is 0).
int addRowMembers(Room& room, int count);

// A stand-in whose "lobby" holds members - 1 row members (the member who joins makes the last),
// the room open to a few more and asking no member for devices. Kept for the next call with the same
// count, since filling a big room takes longer than what the benchmarks time.
MediaStandin& standinWithRowMembers(int members);
// Lets go of that stand-in (before the application object goes).
void releaseStandinWithRowMembers();

} // namespace standin::media::testing
