/*
 * Starts a button once its controller is ready and keeps its bindings tied to that controller's
 * session, notifying only on real changes.
 */
#include "ui/room/RoomActionButton.h"

namespace ui::room {

RoomActionButton::RoomActionButton(QObject* parent) : QObject(parent) {}

void RoomActionButton::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit controllerChanged();
    // The start label comes before the bindings, so a bound rule's text replaces it and not the
    // reverse.
    m_start.arm(controller, [this] {
        setText(startText());
        rebind();
    });
}

void RoomActionButton::rebind() {
    // Cleared even without a session.
    m_bindings.clear();
    QObject* session = m_controller ? m_controller->property("session").value<QObject*>() : nullptr;
    if (session)
        bind(session, m_bindings);
}

void RoomActionButton::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void RoomActionButton::setEnabledState(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit enabledChanged();
}

} // namespace ui::room
