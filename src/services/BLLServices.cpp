/*
 * Carries out room-level actions: closing the discussion, announcing pause and play to its own
 * listeners, and leaving the room when the client object raises its redirect event. Initialize
 * must succeed first, as it supplies the session and server API and hooks up the redirect
 * listener; pause and play need neither. The operations run under ErrorServices::guard, so a
 * failure is recorded and raised again.
 */
#include "services/BLLServices.h"

#include "platform/runtime/Runtime.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/Settings.h"
#include "services/boundary/IMyClient.h"
#include "services/boundary/IServerAPI.h"
#include "services/boundary/MyClient.h"

namespace services {

BLLServices::BLLServices(QObject* parent) : QObject(parent) {}

BLLServices::~BLLServices() = default;

void BLLServices::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        // Both checks come before any assignment, so a failure in them leaves the members as they
        // were, and the first one protects the myClient() call in the second.
        ErrorServices::EnsureVariableNotNull(session.ServerAPI(), QStringLiteral("session.ServerAPI"));
        ErrorServices::EnsureVariableNotNull(session.ServerAPI()->myClient(),
                                             QStringLiteral("session.ServerAPI.myClient"));
        _Session = &session;
        _ServerAPI = session.ServerAPI();
        // The listener stays for the service's life; a derived service's override is the one called.
        _ServerAPI->myClient()->addEventListener(boundary::MyClient::REDIRECTTOLOBBY,
                                                 platform::ListenerKey{this, "redirectToLobby"},
                                                 [this](platform::Event& e) { OnRedirectToLobby(e); });
    });
}

void BLLServices::CloseDiscussion() {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(_ServerAPI, QStringLiteral("_ServerAPI"));
        _ServerAPI->CloseDiscussion();
    });
}

void BLLServices::PausePlayback() {
    ErrorServices::guard([&] {
        platform::Event e(PAUSE_PLAYBACK);
        dispatchEvent(e);
    });
}

void BLLServices::PlayPlayback() {
    ErrorServices::guard([&] {
        platform::Event e(PLAY_PLAYBACK);
        dispatchEvent(e);
    });
}

void BLLServices::OnRedirectToLobby(platform::Event&) {
    ErrorServices::guard([&] {
        // A missing server API is skipped here, while CloseDiscussion raises an error for it. The
        // connection is closed before the checks below, so it is closed even when the exit address
        // turns out to be missing.
        if (_ServerAPI)
            _ServerAPI->CloseConnection();
        ErrorServices::EnsureVariableNotNull(_Session, QStringLiteral("_Session"));
        ErrorServices::EnsureVariableNotNull(_Session->_Settings(), QStringLiteral("_Session._Settings"));
        const QString exitUrl = _Session->_Settings()->ExitRoomUrl();
        ErrorServices::EnsureVariableStringNotNullOrEmpty(exitUrl,
                                                          QStringLiteral("_Session._Settings.ExitRoomUrl"));
        // The same window ("_self"); the opener refuses anything but web addresses.
        platform::Runtime::instance().openUrl(exitUrl);
    });
}

} // namespace services
