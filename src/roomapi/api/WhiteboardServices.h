#pragma once

#include "platform/core/EventDispatcher.h"

#include <QObject>

namespace roomapi {

// Turns changes of the Whiteboard table into drawing events. The room API never makes one; its
// WhiteboardSvcs stays null.
class WhiteboardServices : public QObject, public platform::EventDispatcher {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace roomapi
