#pragma once

#include "SimulatedMember.h"

#include "platform/core/Timer.h"

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <memory>

namespace standin::media {

class MediaServer;

// The demo's live room: simulated members who come and go, chat, raise hands and take turns
// speaking (each publishing its picture and tone while it has the floor), and a host who now and
// then shows the test clip as a video asset, so that the app shows a live room at once.
class DemoRoom : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString room = QStringLiteral("lounge");
        QStringList names{QStringLiteral("Ava"),  QStringLiteral("Ben"),  QStringLiteral("Chloe"),
                          QStringLiteral("Dev"),  QStringLiteral("Emma"), QStringLiteral("Finn"),
                          QStringLiteral("Grace")};
        int minPresent = 3;
        int maxPresent = 6;
        int tickMs = 2500; // how often someone does something
        int assetEveryTicks = 24;
        int assetShownTicks = 8;
        quint32 seed = 20240301;
        QString cacheFolder; // for the members' pictures; none sends no media
    };

    DemoRoom(MediaServer& server, Options options, QObject* parent = nullptr);
    ~DemoRoom() override;

    void start();
    // The members stay as they are; nobody acts any more.
    void stop() { m_tick.stop(); }
    QList<SimulatedMember*> present() const;
    SimulatedMember* host() const { return m_host.get(); }

private:
    void tick();
    SimulatedMember* spawn(const QString& name, const QString& ticket);
    QString roomUrl() const;

    MediaServer& m_server;
    Options m_options;
    QRandomGenerator m_random;
    platform::Timer m_tick;
    std::unique_ptr<SimulatedMember> m_host;
    QList<SimulatedMember*> m_members; // owned, as children
    QStringList m_away;                // names not in the room now
    int m_ticks = 0;
    int m_assetId = 0;
    int m_assetShownAt = 0;
};

} // namespace standin::media
