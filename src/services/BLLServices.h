#pragma once

#include "services/IBLLServices.h"

#include <QObject>

namespace platform {
class Event;
}

namespace services {

class ISession;
namespace boundary {
class IServerAPI;
}

// On the older client's "redirectToLobby" it closes the older connection and opens the exit address
// (ExitRoomUrl) in the same window, through the runtime's opener, which opens web addresses only.
class BLLServices : public QObject, public IBLLServices {
    Q_OBJECT
public:
    static inline const QString PAUSE_PLAYBACK = QStringLiteral("Pause");
    static inline const QString PLAY_PLAYBACK = QStringLiteral("Play");

    explicit BLLServices(QObject* parent = nullptr);
    ~BLLServices() override;

    void Initialize(ISession& session) override;
    void CloseDiscussion() override;
    void PausePlayback() override;
    void PlayPlayback() override;

protected:
    virtual void OnRedirectToLobby(platform::Event& e);

    ISession* _Session = nullptr;
    boundary::IServerAPI* _ServerAPI = nullptr;
};

} // namespace services
