#include "roomapi/api/PublishingServices.h"

#include "roomapi/api/RoomApiLog.h"

namespace roomapi {

PublishingServices::PublishingServices(HalvexAPI& api) : m_api(api) {}

void PublishingServices::Publish() {
    qCDebug(lcRoomApi) << "PublishingServices.Publish()" << m_state;
}

void PublishingServices::Unpublish() {
    qCDebug(lcRoomApi) << "PublishingServices.Unpublish()" << m_state;
}

void PublishingServices::SendMicAndCamList() {
    qCDebug(lcRoomApi) << "PublishingServices.SendMicAndCamList()";
}

} // namespace roomapi
