/*
 * Derives the next speaker and the list of waiting names from the speaker list of the default
 * queue. A watcher on the session chain hands each new list to onList(), which moves the change
 * listener over to it; every change event then rebuilds both values in recompute().
 */
#include "ui/room/SpeakerController.h"

#include "roomapi/datamodel/Entities.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace ui::room {

using roomapi::CollectionChangeEvent;

SpeakerController::SpeakerController(QObject* controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    m_start.arm(controller, [this] { componentStart(); });
}

SpeakerController::~SpeakerController() {
    // The listener's callback captures this object, so it must not outlive it.
    if (m_followed)
        m_followed->removeListenersOf(this);
}

SpeakerController& SpeakerController::instance() {
    // Created on first use and never deleted.
    static auto* one = new SpeakerController(defaultController());
    return *one;
}

SpeakerController* SpeakerController::create(QQmlEngine*, QJSEngine*) {
    SpeakerController* one = &instance();
    // Keeps the QML engine from deleting an object that C++ callers share through instance().
    QJSEngine::setObjectOwnership(one, QJSEngine::CppOwnership);
    return one;
}

void SpeakerController::componentStart() {
    m_listWatch = platform::ChainWatcher::bindSetter(
        m_controller, QStringLiteral("session.API.Room.DefaultSpeakersQueue.SpeakerList"),
        [this](const QVariant& v) { onList(v); });
}

void SpeakerController::onList(const QVariant& value) {
    auto* list = qobject_cast<roomapi::EntityCollection*>(value.value<QObject*>());
    if (list == m_followed)
        return;
    // The old list lets go first, so its changes can't trigger recompute() any more.
    if (m_followed)
        m_followed->removeListenersOf(this);
    m_followed = list;
    if (!list)
        return;
    list->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "speakers"},
                           [this](platform::Event&) { recompute(); });
}

void SpeakerController::recompute() {
    const roomapi::RoomState* room = currentRoom(m_controller);
    const roomapi::SpeakersQueue* queue = room ? room->DefaultSpeakersQueue() : nullptr;
    QString next;
    QStringList names;
    if (queue) {
        const roomapi::EntityCollection* speakers = queue->SpeakerList();
        // Row 0 is the current speaker, so waiting starts at 1. Rows A, B, C give next B and names
        // B, C; if B has no name yet, next stays empty and names holds only C.
        for (int i = 1; i < speakers->count(); ++i) {
            const auto* speaker = speakers->rowAt<roomapi::Speaker>(i);
            const roomapi::RoomMember* member = speaker->RoomMember();
            if (!member || member->Name().isEmpty())
                continue;
            names.append(member->Name());
            if (i == 1)
                next = member->Name();
        }
    }
    if (next != m_nextSpeaker) {
        m_nextSpeaker = next;
        emit nextSpeakerChanged();
    }
    if (names != m_nextSpeakers) {
        m_nextSpeakers = names;
        emit nextSpeakersChanged();
    }
}

} // namespace ui::room
