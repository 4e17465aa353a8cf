#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"
#include "platform/rtmp/ClientObject.h"

#include <QObject>
#include <cmath>
#include <limits>

namespace roomapi {

class HalvexAPI;

// The room connection's client object: the operations the server calls by name. It names the
// member, keeps the server clock, feeds the room database with row events and bulks, runs server
// commands and answers the server's bandwidth check (dispatching BandwidthEvent DONE). An error
// raised here leaves the call, so the connection hands it to the global error handler.
class IncomingAPI : public QObject, public platform::Observable, public platform::rtmp::ClientObject {
    Q_OBJECT
public:
    explicit IncomingAPI(HalvexAPI& api);

    // ---- the server calls
    void WhoAmI(int roomMemberID);
    // The server's clock in seconds.
    void TimeStamp(double serverTime);
    void UpdateEvent(int eventID, const QString& tableName, const platform::amf::Value& id,
                     const platform::amf::Value& key, const platform::amf::Value& value);
    // Row event records {EventID, TableName, ID, Key, Value[, TimeStamp]} applied in order. The
    // first error stops the bulk and is raised; only a bulk that held a clear record and applied
    // to its end sets the database's KeyFrameLoaded.
    void UpdateEventBulk(const platform::amf::Value& events);
    void RunCommand(const platform::amf::Value& command);
    void RunCommands(const platform::amf::Value& commands);
    int onBWCheck() const { return 0; }
    // The end of the bandwidth check: BandwidthEvent, then (unless connected for playback) the
    // member's own Bandwidth field through "UpdateAnything".
    void onBWDone(int bandwidth);
    void close() {}

    // ---- the server clock, in seconds; NaN before the first time stamp
    double GetCurrentServerTime() const;
    double ConvertServerToLocalTime(double serverTime) const;
    double ServerTimeDifference() const { return m_timeDifference; }

    // ---- ClientObject
    bool hasOperation(const QString& name) const override;
    platform::amf::Value invoke(const QString& name, const QList<platform::amf::Value>& args) override;

private:
    static double localNow();

    HalvexAPI& m_api;
    double m_timeDifference = std::numeric_limits<double>::quiet_NaN();
};

} // namespace roomapi
