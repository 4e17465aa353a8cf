#pragma once

#include <QString>

namespace standin::media {
class Room;
}

namespace standin::media::testing {

// Shows an asset in `room` as its host does: an Asset row of that name, type ("Video", "Image") and
// address, opened `secondsAgo` before the server's now, sent to the members at once. Returns the
// row's ID.
int showAsset(Room& room, const QString& name, const QString& type, const QString& url,
              double secondsAgo = 0);

} // namespace standin::media::testing
