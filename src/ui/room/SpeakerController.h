#pragma once

#include "platform/core/ChainWatcher.h"
#include "ui/room/ControllerStart.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace platform {
class Event;
}
namespace roomapi {
class EntityCollection;
}

namespace ui::room {

// The names of the members waiting after the current speaker in the room's default speakers
// queue. It follows the controller's session chain, so it keeps working across room entries.
class SpeakerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString nextSpeaker READ nextSpeaker NOTIFY nextSpeakerChanged)
    Q_PROPERTY(QStringList nextSpeakers READ nextSpeakers NOTIFY nextSpeakersChanged)
public:
    // A controller of its own, following `controller` (tests; the app uses instance()).
    explicit SpeakerController(QObject* controller, QObject* parent = nullptr);
    ~SpeakerController() override;

    static SpeakerController& instance();
    static SpeakerController* create(QQmlEngine*, QJSEngine*);

    QString nextSpeaker() const { return m_nextSpeaker; }
    QStringList nextSpeakers() const { return m_nextSpeakers; }

signals:
    void nextSpeakerChanged();
    void nextSpeakersChanged();

private:
    void componentStart();
    void onList(const QVariant& value);
    void recompute();

    QPointer<QObject> m_controller;
    ControllerStart m_start;
    std::unique_ptr<platform::ChainWatcher> m_listWatch;
    QPointer<roomapi::EntityCollection> m_followed;
    QString m_nextSpeaker;
    QStringList m_nextSpeakers;
};

} // namespace ui::room
