#pragma once

#include "../../roomapi/RoomFixture.h"
#include "platform/core/EventDispatcher.h"
#include "roomapi/datamodel/RoomState.h"
#include "ui/assets/AssetEnvironment.h"

#include <QList>
#include <cmath>
#include <limits>

namespace assettest {

// A room without a connection: its database fed by row events, its clock and settings set by the
// test, the calls the windows make written down.
class FakeEnvironment : public ui::assets::AssetEnvironment {
public:
    FakeEnvironment() : db(&owner) {}

    roomapi::RoomState* room() const override { return const_cast<roomapi::RoomState*>(&db); }
    double serverTime() const override { return now; }
    bool connected() const override { return isConnected; }
    void hideAsset(int id) override { hidden.append(id); }
    void checkBandwidth() override { ++bandwidthChecks; }
    platform::EventDispatcher* bandwidthEvents() const override {
        return const_cast<platform::EventDispatcher*>(&inApi);
    }
    QString videoAssetsUrl() const override { return url; }
    double seekThreshold() const override { return threshold; }
    bool isPhone() const override { return phone; }
    platform::EventDispatcher* orientationEvents() const override {
        return const_cast<platform::EventDispatcher*>(&orientation);
    }

    roomtest::FakeOwner owner;
    roomapi::RoomState db;
    platform::EventDispatcher inApi;
    platform::EventDispatcher orientation;
    double now = 1000;
    bool isConnected = true;
    QList<int> hidden;
    int bandwidthChecks = 0;
    // Nothing listens there: a loader that gets this far fails to connect, which these tests allow.
    QString url = QStringLiteral("rtmp://127.0.0.1:9/assets/pellham");
    double threshold = 4;
    bool phone = false;
};

inline roomtest::RowEvent asset(int id, const char* type, const char* url = "clip_", double opened = 990) {
    using roomtest::Value;
    return roomtest::addRow(QStringLiteral("Asset"),
                            Value::object({{"ID", id},
                                           {"Name", QStringLiteral("asset %1").arg(id)},
                                           {"Type", type},
                                           {"Url", url},
                                           {"OpenTimeStamp", opened}}));
}

} // namespace assettest
