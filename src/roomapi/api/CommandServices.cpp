#include "roomapi/api/CommandServices.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/core/Logging.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/api/HalvexAPI.h"

namespace roomapi {

using platform::amf::Value;

CommandServices::CommandServices(HalvexAPI& api) : m_api(api) {}

void CommandServices::setExitRoomUrl(const QString& url) {
    writeProperty(this, m_exitRoomUrl, url, "ExitRoomUrl", &CommandServices::ExitRoomUrlChanged);
}

void CommandServices::RunCommand(const Value& command) {
    const QString type = command["Type"].toString();
    qCDebug(lcRoomApi) << "CommandServices.RunCommand()" << type;
    if (type == QLatin1String("Disconnect"))
        m_api.Disconnect();
    else if (type == QLatin1String("RedirectToUrl"))
        redirectToUrl();
    else if (type == QLatin1String("CheckBandwidth"))
        m_api.OutAPI()->CheckBandwidth();
    else if (type == QLatin1String("Publish"))
        m_api.PublishingSvcs()->Publish();
    else if (type == QLatin1String("Unpublish"))
        m_api.PublishingSvcs()->Unpublish();
    else if (type == QLatin1String("SendMicAndCamList"))
        m_api.PublishingSvcs()->SendMicAndCamList();
    // "ResetStream" and unknown types do nothing.
}

void CommandServices::RunCommands(const Value& commands) {
    const QList<Value> list = commands.isArray() ? commands.elements() : commands.externalBody().elements();
    for (const Value& command : list)
        RunCommand(command);
}

void CommandServices::redirectToUrl() {
    // A phone or tablet has no page to leave; on a desktop the exit address opens where the
    // runtime opens web addresses, which takes only http, https and mailto ("/" opens nothing).
    if (foundation::util::PlatformUtils::isMobile())
        return;
    platform::Runtime::instance().openUrl(m_exitRoomUrl);
}

} // namespace roomapi
