#include "ui/room/RoomScreenFlow.h"

#include "app/IMainController.h"
#include "app/OrientationChangedEvent.h"
#include "app/UserPrefs.h"
#include "platform/core/Deferred.h"
#include "platform/core/EventDispatcher.h"
#include "ui/room/AskToSpeakButton.h"
#include "ui/room/RaiseHandButton.h"
#include "ui/room/SpeakerStage.h"

#include <QCoreApplication>

namespace ui::room {

RoomScreenFlow::RoomScreenFlow(QObject* parent) : QObject(parent) {
    // The last resort of a quit that did not come through the shell (which leaves the room while the
    // event loop still runs): what is sent this late may never leave the process.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (!m_left && m_controller && m_controller->property("session").value<QObject*>())
                leave();
        });
}

RoomScreenFlow::~RoomScreenFlow() {
    stopListeningForTurns();
}

void RoomScreenFlow::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    stopListeningForTurns();
    m_controller = controller;
    emit controllerChanged();
}

void RoomScreenFlow::setPhone(bool phone) {
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit phoneChanged();
}

void RoomScreenFlow::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

bool RoomScreenFlow::isStandalone() const {
    return m_controller && m_controller->property("isStandalone").toBool();
}

void RoomScreenFlow::activate(const QString& screenName) {
    if (!m_controller)
        return;
    if (m_phone)
        listenForTurns();
    // A covered screen that is shown again is usable again (it does not stay behind the cover); while
    // the device turns, the coming "changed" enables it.
    if (!m_left && !m_turning)
        setEnabled(true);
    if (m_controller->property("isInitialized").toBool()) {
        if (m_ask)
            m_ask->rebind();
        if (m_hand)
            m_hand->rebind();
        return;
    }
    m_left = false;
    app::UserPrefs::setScreenName(screenName);
    if (auto* main = dynamic_cast<app::IMainController*>(m_controller.data()))
        main->initialize(screenName);
    else
        QMetaObject::invokeMethod(m_controller, "initialize", Q_ARG(QString, screenName));
}

// Once per controller, keyed by this screen, and dropped when the screen goes: the controller keeps no
// closed screen.
void RoomScreenFlow::listenForTurns() {
    auto* source = dynamic_cast<platform::EventDispatcher*>(m_controller.data());
    if (!source || m_turnSource == m_controller)
        return;
    m_turnSource = m_controller;
    source->addEventListener(app::OrientationChangedEvent::ORIENTATION_CHANGING, this,
                             &RoomScreenFlow::onTurning);
    source->addEventListener(app::OrientationChangedEvent::ORIENTATION_CHANGED, this,
                             &RoomScreenFlow::onTurned);
}

void RoomScreenFlow::stopListeningForTurns() {
    if (auto* source = dynamic_cast<platform::EventDispatcher*>(m_turnSource.data()))
        source->removeListenersOf(this);
    m_turnSource = nullptr;
    m_turning = false;
}

void RoomScreenFlow::onTurning(platform::Event&) {
    m_turning = true;
    setEnabled(false);
}

void RoomScreenFlow::onTurned(platform::Event&) {
    m_turning = false;
    // A screen that has left stays behind its cover until it goes.
    if (!m_left)
        setEnabled(true);
}

void RoomScreenFlow::closeSession() {
    if (auto* main = dynamic_cast<app::IMainController*>(m_controller.data()))
        main->closeSession();
    else if (m_controller)
        QMetaObject::invokeMethod(m_controller, "closeSession");
}

// Steps 2 to 5 of the back sequence: the asset windows go before the room hears of the leaving, so
// none of them still plays from a member that the room has already ejected.
void RoomScreenFlow::leave() {
    if (m_left)
        return;
    m_left = true;
    emit closeAssetsRequested();
    if (m_stage)
        m_stage->exit();
    closeSession();
    emit popRequested();
}

void RoomScreenFlow::back() {
    setEnabled(false);
    if (m_phone)
        leave();
    else
        platform::callLater(this, [this] { leave(); });
}

void RoomScreenFlow::deactivate() {
    if (m_phone && isStandalone() && !m_left) {
        back();
        return;
    }
    setEnabled(false);
    if (m_stage)
        m_stage->exit();
    if (m_hand)
        m_hand->exit();
    if (!m_phone && isStandalone() && !m_left)
        platform::callLater(this, [this] { leave(); });
}

} // namespace ui::room
