#pragma once

#include "platform/core/EventDispatcher.h"
#include "services/IRequireSession.h"

#include <QStringList>

namespace services {

// The loader of the library's locale bundles from the resources gateway; dispatches
// ResourceEvent "loaded" once per bundle added.
class IResourceServices : public platform::EventDispatcher, public IRequireSession {
public:
    virtual void LoadResources(const QStringList& locales) = 0;
};

} // namespace services
