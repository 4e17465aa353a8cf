/*
 * Gives screens and room components an abstract controller to talk to, so they need no knowledge
 * of the class behind it. Shared state is read through getters and replaced through setters, while
 * the request and session calls start work. Being Observable, it can be watched for changes.
 */
#pragma once

#include "platform/core/Observable.h"

#include <QString>

namespace services {
class ISession;
}

namespace app {

class Site;
class Sites;

// The app's one controller as screens and room components see it.
class IMainController : public platform::Observable {
public:
    ~IMainController() override = default;

    virtual void setStandalone(const QString& room, int role) = 0;
    virtual bool isStandalone() const = 0;
    // The getters for session, site and lists hand out bare pointers without ownership. Do not
    // keep one across a change of that value: the object may be gone once the controller lets go
    // of it.
    virtual services::ISession* session() const = 0;
    virtual Site* selectedSite() const = 0;
    virtual void setSelectedSite(std::shared_ptr<Site> site) = 0;
    virtual Sites* currentSites() const = 0;
    virtual void setCurrentSites(std::shared_ptr<Sites> sites) = 0;
    virtual bool broadcasting() const = 0;
    virtual void setBroadcasting(bool value) = 0;
    virtual bool isInitialized() const = 0;
    virtual void setIsInitialized(bool value) = 0;
    virtual quint32 gradientBottom() const = 0;
    virtual void setGradientBottom(quint32 value) = 0;
    virtual quint32 gradientTop() const = 0;
    virtual void setGradientTop(quint32 value) = 0;
    virtual bool lostFocusInRoom() const = 0;
    virtual void setLostFocusInRoom(bool value) = 0;
    virtual bool isPortrait() const = 0;
    virtual bool isLandscape() const = 0;
    virtual void setOrientation(const QString& orientation) = 0;
    virtual void initialize(const QString& screenName) = 0;
    virtual void requestHero() = 0;
    virtual void closeSession() = 0;
    virtual void requestActiveSites() = 0;
    virtual void selectTheLounge() = 0;
};

} // namespace app
