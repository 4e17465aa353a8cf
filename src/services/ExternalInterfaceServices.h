#pragma once

#include "services/IExternalInterfaceServices.h"

#include <QString>

namespace platform {
class Event;
}

namespace services {

// Sends events to the hosting page's script function "HXEvent", only while the client setting
// EnableJavaScriptInterface is on and a page bridge exists.
class ExternalInterfaceServices : public IExternalInterfaceServices {
public:
    static inline const QString PAGE_FUNCTION = QStringLiteral("HXEvent");
    static inline const QString ROOM_READY = QStringLiteral("RoomReady");

    void Initialize(ISession& session) override;
    void OnRoomReady() override;

private:
    void sendToPage(const platform::Event& e);

    ISession* _Session = nullptr;
};

} // namespace services
