#include "roomapi/api/ExternalInterfaceServices.h"

#include "roomapi/api/RoomApiLog.h"

namespace roomapi {

bool ExternalInterfaceServices::HookJavaScriptOnUnloadEvent() {
    qCDebug(lcRoomApi) << "ExternalInterfaceServices.HookJavaScriptOnUnloadEvent(): no page bridge";
    return false;
}

} // namespace roomapi
