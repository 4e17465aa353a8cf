#pragma once

#include "platform/core/ChainWatcher.h"
#include "platform/core/Observable.h"
#include "services/IRequireSession.h"
#include "services/QueueChime.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace services {

namespace boundary {
class IServerAPI;
}

// Chimes when someone new becomes the default speakers queue's current speaker after the room's
// key frame: the current speaker that the key frame itself brings is the room as it already was,
// not news. The chime is short and quiet; a sound that cannot be played is recorded as an input or
// output error and otherwise ignored.
class SpeakersQueueAudio : public QObject, public platform::Observable, public IRequireSession {
    Q_OBJECT
public:
    using ChimeFactory = std::function<std::unique_ptr<QueueChime>()>;

    // Without a factory, chimes go to the device's default sound output.
    explicit SpeakersQueueAudio(ChimeFactory makeChime = {}, QObject* parent = nullptr);
    ~SpeakersQueueAudio() override;

    // Follows the session's API.Room.DefaultSpeakersQueue.CurrentSpeaker from now on.
    void Initialize(ISession& session) override;

    int chimesCreated() const { return m_chimesCreated; }
    QueueChime* lastChime() const { return m_chime.get(); }

private:
    void onCurrentSpeaker(const QVariant& value);

    ChimeFactory m_makeChime;
    ISession* m_session = nullptr;
    boundary::IServerAPI* m_serverAPI = nullptr;
    std::unique_ptr<platform::ChainWatcher> m_watcher;
    QPointer<QObject> m_lastSpeaker;
    std::unique_ptr<QueueChime> m_chime; // the one playing; replaced by the next
    int m_chimesCreated = 0;
};

} // namespace services
