#pragma once

#include "support/CollectUncaught.h"
#include "support/Printers.h"

#include "standin/media/testing/MediaStandin.h"

#include "platform/core/UncaughtErrors.h"
#include "roomapi/api/HalvexAPI.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace integration {

using platform::amf::Value;
using standin::media::testing::MediaStandin;
using standin::media::testing::waitFor;

// One login event as a listener saw it, with the room API's state at that moment.
struct SeenLogin {
    QString type;
    bool isPlayback = false;
    QString code;
    QString state;
    int roomMemberID = 0;
    int members = 0;
};

// Records the login events of a room API and the errors that reach the global handler.
class LoginLog {
public:
    explicit LoginLog(roomapi::HalvexAPI& api);
    ~LoginLog();
    std::vector<SeenLogin> seen;
    QStringList uncaught;
    testsupport::CollectUncaught collectUncaught{uncaught};
    QStringList types() const;

private:
    roomapi::HalvexAPI& m_api;
};

// Where the room database of `api` and the stand-in's own tables of `room` differ, as readable lines.
QStringList databaseDifferences(MediaStandin& standin, roomapi::HalvexAPI& api,
                                const QString& room = QStringLiteral("lobby"));

// A room API pointed at the stand-in through the build's media host (the fixture maps its port,
// and RTMPT's port 80, onto the stand-in).
class RoomApiTest : public standin::media::testing::MediaStandinTest {
protected:
    RoomApiTest();
    ~RoomApiTest() override;

    // ConnectAnonymous to "lobby" as Ann.
    void connect(const QString& sessionID = QStringLiteral("SID-1"));
    bool waitReady(int limitMs = 5000);
    bool waitLogins(std::size_t count, int limitMs = 5000);

    // Where the room database and the stand-in's own tables differ, as readable lines.
    QStringList databaseDifferences();

    std::unique_ptr<roomapi::HalvexAPI> api;
    std::unique_ptr<LoginLog> log;
};

} // namespace integration
