/*
 * Passes room events on to the hosting page as a script call. Initialize stores the session, whose
 * settings are asked again at each send, so a changed setting takes effect at the next event.
 */
#include "services/ExternalInterfaceServices.h"

#include "platform/core/Event.h"
#include "platform/runtime/PageBridge.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/Settings.h"

#include <QVariantMap>

namespace services {

void ExternalInterfaceServices::Initialize(ISession& session) {
    ErrorServices::guard([&] { _Session = &session; });
}

void ExternalInterfaceServices::OnRoomReady() {
    ErrorServices::guard([&] {
        platform::Event e(ROOM_READY);
        sendToPage(e);
    });
}

void ExternalInterfaceServices::sendToPage(const platform::Event& e) {
    // A missing session, settings object or bridge is no error: the event is dropped without a
    // report, and it is not sent later.
    const Settings* settings = _Session ? _Session->_Settings() : nullptr;
    if (!settings || !settings->EnableJavaScriptInterface())
        return;
    platform::PageBridge* bridge = platform::PageBridge::instance();
    if (!bridge || !bridge->isAvailable())
        return;
    // The event as the page script sees it: its type and its two flags.
    bridge->call(PAGE_FUNCTION, {QVariantMap{{QStringLiteral("type"), e.type},
                                             {QStringLiteral("bubbles"), e.bubbles},
                                             {QStringLiteral("cancelable"), e.cancelable}}});
}

} // namespace services
