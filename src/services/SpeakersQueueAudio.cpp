/*
 * Plays a chime when the watched current speaker changes to another one. Initialize sets a watcher
 * on the session, each report goes through onCurrentSpeaker, and a report that passes its checks
 * makes a new chime and plays it.
 */
#include "services/SpeakersQueueAudio.h"

#include "platform/core/ErrorEvents.h"
#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"

namespace services {

SpeakersQueueAudio::SpeakersQueueAudio(ChimeFactory makeChime, QObject* parent)
    : QObject(parent), m_makeChime(std::move(makeChime)) {
    if (!m_makeChime)
        m_makeChime = [] { return std::make_unique<QueueChime>(); };
}

SpeakersQueueAudio::~SpeakersQueueAudio() = default;

void SpeakersQueueAudio::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        m_session = &session;
        m_serverAPI = session.ServerAPI();
        auto* root = dynamic_cast<QObject*>(&session);
        // A second Initialize drops the old watcher first, so the earlier session stops reporting.
        m_watcher.reset();
        if (root)
            m_watcher = std::make_unique<platform::ChainWatcher>(
                root, QStringList{"API", "Room", "DefaultSpeakersQueue", "CurrentSpeaker"},
                [this](const QVariant& value) { onCurrentSpeaker(value); });
    });
}

void SpeakersQueueAudio::onCurrentSpeaker(const QVariant& value) {
    QObject* speaker = value.value<QObject*>();
    // The watcher reports every change of a link; only a different speaker is news.
    const bool same = speaker == m_lastSpeaker.data();
    // Stored before the checks, so a speaker seen before the key frame is remembered and does not
    // chime when reported again afterwards. Null is stored too: A, none, A chimes for A twice.
    m_lastSpeaker = speaker;
    if (!speaker || same || !m_session)
        return;
    const roomapi::HalvexAPI* api = m_session->API();
    if (!api || !api->Room()->KeyFrameLoaded())
        return;
    qCDebug(lcSession) << "SpeakersQueueAudio: new current speaker, chime";
    m_chime = m_makeChime();
    ++m_chimesCreated;
    if (!m_chime)
        return;
    // Attached before play(), so an early failure is recorded.
    m_chime->addEventListener(platform::IOErrorEvent::IO_ERROR, {this, "chimeError"}, [](platform::Event& e) {
        ErrorServices::RecordIOErrorEvent(static_cast<platform::IOErrorEvent&>(e));
    });
    m_chime->play();
}

} // namespace services
