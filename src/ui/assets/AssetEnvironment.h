#pragma once

#include <QString>

namespace platform {
class EventDispatcher;
}
namespace roomapi {
class RoomState;
}

namespace ui::assets {

// What the asset windows need of the room they are shown in: its database, its clock, the two
// calls they make and the client settings. SessionAssetEnvironment gives it over a session; tests
// give their own.
class AssetEnvironment {
public:
    virtual ~AssetEnvironment() = default;

    virtual roomapi::RoomState* room() const = 0;
    // The server's clock in seconds (NaN before its first time stamp).
    virtual double serverTime() const = 0;
    // The room connection is up: a window closed while it is down was closed by a lost connection.
    virtual bool connected() const = 0;
    virtual void hideAsset(int assetID) = 0;
    virtual void checkBandwidth() = 0;
    // Where the bandwidth check's result (BandwidthEvent "loginSuccess") is dispatched.
    virtual platform::EventDispatcher* bandwidthEvents() const = 0;
    virtual QString videoAssetsUrl() const = 0;
    virtual double seekThreshold() const = 0;
    virtual bool isPhone() const = 0;
    // Where the application's orientation reports ("changed") are dispatched.
    virtual platform::EventDispatcher* orientationEvents() const = 0;
};

} // namespace ui::assets
