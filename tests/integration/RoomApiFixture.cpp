#include "RoomApiFixture.h"

#include "roomapi/datamodel/Entities.h"

namespace integration {

using roomapi::LoginEvent;

LoginLog::LoginLog(roomapi::HalvexAPI& api) : m_api(api) {
    for (const QString& type :
         {LoginEvent::LOGIN_SUCCESS, LoginEvent::LOGIN_FAIL, LoginEvent::CONNECTION_CLOSED})
        api.addEventListener(type, {this, "login"}, [this](platform::Event& e) {
            // The cast holds because the listener is added for LoginEvent types only.
            auto& login = static_cast<LoginEvent&>(e);
            seen.push_back({login.type, login.IsPlayback, login.code(), m_api.State(), m_api.RoomMemberID(),
                            m_api.Room()->RoomMemberList()->count()});
        });
}

LoginLog::~LoginLog() {
    // The listeners capture this log, so they must go before it does, and the API must still be
    // alive here.
    m_api.removeListenersOf(this);
}

QStringList LoginLog::types() const {
    QStringList out;
    for (const SeenLogin& s : seen)
        out.append(s.type);
    return out;
}

RoomApiTest::RoomApiTest() {
    api = std::make_unique<roomapi::HalvexAPI>();
    api->setConnString(MediaStandin::roomAppUrl());
    log = std::make_unique<LoginLog>(*api);
}

RoomApiTest::~RoomApiTest() {
    // The log goes first because its destructor calls into the API.
    log.reset();
    api.reset();
}

void RoomApiTest::connect(const QString& sessionID) {
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"), 1, sessionID);
}

bool RoomApiTest::waitReady(int limitMs) {
    // Both conditions are needed: the state can be READY without a key frame, and the key frame
    // can be loaded while the state is still CONNECTED.
    return waitFor([&] { return api->State() == roomapi::HalvexAPI::READY && api->Room()->KeyFrameLoaded(); },
                   limitMs);
}

bool RoomApiTest::waitLogins(std::size_t count, int limitMs) {
    return waitFor([&] { return log->seen.size() >= count; }, limitMs);
}

QStringList RoomApiTest::databaseDifferences() {
    return integration::databaseDifferences(standin, *api);
}

QStringList databaseDifferences(MediaStandin& standin, roomapi::HalvexAPI& api, const QString& room) {
    QStringList out;
    const auto expected = standin.expectedReplica(room, api.RoomMemberID());
    for (const QString& table : roomapi::RoomState::TopDownTableList()) {
        const roomapi::EntityCollection* ours = api.Room()->GetCollection(table);
        const auto rows = expected.rows(table);
        // The loop below walks the server's rows only, so a surplus row on our side shows up just
        // in this count.
        if (std::size_t(ours->count()) != rows.size())
            out.append(QStringLiteral("%1: %2 rows, the server has %3")
                           .arg(table)
                           .arg(ours->count())
                           .arg(rows.size()));
        for (const auto& [id, row] : rows) {
            const roomapi::EntityBase* entity = ours->GetEntityByID(id);
            if (!entity) {
                out.append(QStringLiteral("%1 %2 missing").arg(table).arg(id));
                continue;
            }
            // Only fields present in the server's row are compared. A server null matches a null
            // or an empty string here.
            for (const auto& [field, value] : row.members()) {
                const Value mine = entity->field(field);
                // The row converts to its declared types; compare what the values say.
                const bool same = value.isNullOrUndefined()
                                      ? mine.isNullOrUndefined() || mine.toString().isEmpty()
                                      : mine.toString() == value.toString();
                if (!same)
                    out.append(QStringLiteral("%1 %2 %3: %4, the server has %5")
                                   .arg(table)
                                   .arg(id)
                                   .arg(field, mine.toString(), value.toString()));
            }
        }
    }
    return out;
}

} // namespace integration
