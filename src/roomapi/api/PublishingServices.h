#pragma once

#include "platform/core/Observable.h"

#include <QObject>

namespace roomapi {

class HalvexAPI;

// The user's one published stream on the room connection. The server's commands reach it through
// Publish, Unpublish and SendMicAndCamList; the stream, the devices and the video information
// message build on the platform's media layer.
class PublishingServices : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString State READ State NOTIFY StateChanged)
    Q_PROPERTY(bool IsPublishing READ IsPublishing NOTIFY StateChanged)
public:
    static inline const QString NOT_CONNECTED = QStringLiteral("Not Connected");
    static inline const QString NOT_PUBLISHING = QStringLiteral("Not Publishing");
    static inline const QString PUBLISHING = QStringLiteral("Publishing");

    explicit PublishingServices(HalvexAPI& api);

    const QString& State() const { return m_state; }
    bool IsPublishing() const { return m_state == PUBLISHING; }

    // The server's commands.
    void Publish();
    void Unpublish();
    void SendMicAndCamList();

signals:
    void StateChanged();

private:
    [[maybe_unused]] HalvexAPI& m_api;
    QString m_state = NOT_CONNECTED;
};

} // namespace roomapi
