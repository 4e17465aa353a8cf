#pragma once

#include "platform/core/EventDispatcher.h"

#include <QObject>

namespace roomapi {

class HalvexAPI;

// Turns updates of the Whiteboard table's rows into "drawingUpdate" DrawingEvents. The room API
// never makes one; its WhiteboardSvcs stays null.
class WhiteboardServices : public QObject, public platform::EventDispatcher {
    Q_OBJECT
public:
    explicit WhiteboardServices(HalvexAPI& api);
    ~WhiteboardServices() override;

private:
    void onWhiteboardChange(platform::Event& event);

    HalvexAPI& m_api;
};

} // namespace roomapi
