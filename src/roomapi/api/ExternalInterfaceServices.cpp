/*
 * Stands in for the link between the client and a hosting page: the hook only logs, while the
 * unload handler tells the server that Me is leaving.
 */
#include "roomapi/api/ExternalInterfaceServices.h"

#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"

namespace roomapi {

bool ExternalInterfaceServices::HookJavaScriptOnUnloadEvent() {
    qCDebug(lcRoomApi) << "ExternalInterfaceServices.HookJavaScriptOnUnloadEvent(): no page bridge";
    return false;
}

void ExternalInterfaceServices::onPageUnload() {
    const RoomMember* me = m_api.Room()->Me();
    // Me can be absent, and then there is no ID to send.
    if (!me)
        return;
    // Read once, so Me is not touched again after calls that may change the room.
    const int id = me->ID();
    // Copies: the calls may change the list when the server answers at once.
    const EntityCollection::Rows places = me->SpeakerList()->rows();
    for (const auto& row : places)
        m_api.OutAPI()->ExitSpeakersQueue(id, static_cast<const Speaker*>(row.get())->SpeakersQueueID());
    // Sent last, after the queue exits that use the same member ID.
    m_api.OutAPI()->EjectRoomMember(id);
}

QString ExternalInterfaceServices::unloadScript(const QString& elementName) {
    static const QString kTemplate =
        QStringLiteral("(function(){var previous=window.onbeforeunload;"
                       "window.onbeforeunload=function(e){var c=document.getElementById('%1');"
                       "if(c&&c.onPageUnload){c.onPageUnload();}"
                       "if(previous){return previous(e);}};})();");
    // The generated handler calls the client first, then returns the earlier handler's result.
    return kTemplate.arg(elementName);
}

} // namespace roomapi
