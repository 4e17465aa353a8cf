#pragma once

#include "ui/room/AskToSpeakButton.h"
#include "ui/room/RaiseHandButton.h"
#include "ui/room/SpeakerStage.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace platform {
class Event;
}

namespace ui::room {

// The room screen's life: activation starts the room entry (or rebinds the action-bar buttons when a
// session is already initialised), the back sequence leaves the room (the asset windows closed first,
// then the default queue, then the controller's closeSession: every queue, the eject, the disconnect)
// and asks to be popped, and
// deactivation takes the branches of the phone and the tablet. The screen shows `enabled` (the loading
// cover while off): off from the back action on, while covered and, on the phone, while the device
// turns (the controller's "changing" to its "changed"). Shown again (activated) it is enabled again,
// unless it has left or the device is still turning.
class RoomScreenFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(ui::room::SpeakerStage* stage READ stage WRITE setStage NOTIFY partsChanged)
    Q_PROPERTY(ui::room::AskToSpeakButton* askToSpeak READ askToSpeak WRITE setAskToSpeak NOTIFY partsChanged)
    Q_PROPERTY(ui::room::RaiseHandButton* raiseHand READ raiseHand WRITE setRaiseHand NOTIFY partsChanged)
public:
    explicit RoomScreenFlow(QObject* parent = nullptr);
    ~RoomScreenFlow() override;

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    bool phone() const { return m_phone; }
    void setPhone(bool phone);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    SpeakerStage* stage() const { return m_stage; }
    void setStage(SpeakerStage* stage) {
        m_stage = stage;
        emit partsChanged();
    }
    AskToSpeakButton* askToSpeak() const { return m_ask; }
    void setAskToSpeak(AskToSpeakButton* button) {
        m_ask = button;
        emit partsChanged();
    }
    RaiseHandButton* raiseHand() const { return m_hand; }
    void setRaiseHand(RaiseHandButton* button) {
        m_hand = button;
        emit partsChanged();
    }

    Q_INVOKABLE void activate(const QString& screenName);
    // The back button (and leaving the app while in the room).
    Q_INVOKABLE void back();
    Q_INVOKABLE void deactivate();
    bool left() const { return m_left; }

signals:
    void controllerChanged();
    void phoneChanged();
    void enabledChanged();
    void partsChanged();
    // The first step of leaving, before anything goes to the room: the screen's owner closes every
    // asset window (the room module sits below the asset windows' and cannot reach them itself).
    void closeAssetsRequested();
    // The screen asks the navigator to pop it.
    void popRequested();

private:
    void leave();
    void listenForTurns();
    void stopListeningForTurns();
    void onTurning(platform::Event& event);
    void onTurned(platform::Event& event);
    void closeSession();
    bool isStandalone() const;

    QPointer<QObject> m_controller;
    QPointer<SpeakerStage> m_stage;
    QPointer<AskToSpeakButton> m_ask;
    QPointer<RaiseHandButton> m_hand;
    bool m_phone = false;
    bool m_enabled = true;
    bool m_left = false;
    bool m_turning = false;
    QPointer<QObject> m_turnSource; // the controller whose turns the phone screen follows
};

} // namespace ui::room
