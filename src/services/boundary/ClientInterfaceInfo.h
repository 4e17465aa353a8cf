#pragma once

#include "platform/amf/Value.h"

namespace services::boundary {

// The interface flags sent with every server login of the older client: which of the "_01"
// callbacks it understands.
struct ClientInterfaceInfo {
    bool updateServerInterface_01 = true;
    bool updateAdmins_01 = true;
    bool updateModerators_01 = true;
    bool updateObservers_01 = true;
    bool loadVideo_01 = true;

    // As the second connect argument: an anonymous object, the flags in this order.
    platform::amf::Value toValue() const {
        return platform::amf::Value::object(
            {{QStringLiteral("updateServerInterface_01"), updateServerInterface_01},
             {QStringLiteral("updateAdmins_01"), updateAdmins_01},
             {QStringLiteral("updateModerators_01"), updateModerators_01},
             {QStringLiteral("updateObservers_01"), updateObservers_01},
             {QStringLiteral("loadVideo_01"), loadVideo_01}});
    }
};

} // namespace services::boundary
