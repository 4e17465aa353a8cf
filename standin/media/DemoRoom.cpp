/*
 * Keeps a demo room lively by driving simulated members from one repeating timer. start opens the
 * room, brings in the host and the first members, then starts the ticks; a tick tops up the
 * speaking queue, makes at most one random move and lets the host show or hide the test clip.
 * Names move between m_away and m_members as people come and go.
 */
#include "DemoRoom.h"

#include "MediaFiles.h"
#include "MediaServer.h"

#include "platform/rtmp/NetConnection.h"

namespace standin::media {

namespace {
const QStringList kLines{
    QStringLiteral("Hello everyone!"),
    QStringLiteral("Good to see you all."),
    QStringLiteral("Can you hear me?"),
    QStringLiteral("Great point."),
    QStringLiteral("I'd like to add something to that."),
    QStringLiteral("Where is everyone from tonight?"),
    QStringLiteral("The picture is very clear today."),
    QStringLiteral("Thanks for having me."),
    QStringLiteral("Who speaks next?"),
    QStringLiteral("See you next week!"),
};
// A tone of its own per name, the same in every run (the cached picture is named after it).
int toneFor(const QString& name) {
    int sum = 0;
    for (const QChar c : name)
        sum += c.unicode();
    // One of eight tones from 330 to 715 Hz in steps of 55: "Ben" sums to 277, leaves 5 and gets
    // 330 + 275 = 605.
    return 330 + 55 * (sum % 8);
}
} // namespace

// m_options must stay declared before m_random and m_tick, since both are built from its moved-in
// values.
DemoRoom::DemoRoom(MediaServer& server, Options options, QObject* parent)
    : QObject(parent), m_server(server), m_options(std::move(options)), m_random(m_options.seed),
      m_tick(m_options.tickMs) {
    m_tick.onTimeout([this] { tick(); });
    m_away = m_options.names;
}

DemoRoom::~DemoRoom() {
    m_tick.stop();
}

QString DemoRoom::roomUrl() const {
    return m_server.roomAppUrl() + m_options.room;
}

SimulatedMember* DemoRoom::spawn(const QString& name, const QString& ticket) {
    SimulatedMember::Options o;
    o.roomUrl = roomUrl();
    o.screenName = name;
    o.ticket = ticket;
    if (!m_options.cacheFolder.isEmpty() && MediaFiles::ffmpegAvailable())
        o.loopFile = MediaFiles::ensureMemberLoop(m_options.cacheFolder, name, toneFor(name));
    auto* m = new SimulatedMember(o, this);
    m->join();
    return m;
}

void DemoRoom::start() {
    m_server.openRoom(m_options.room);
    m_host.reset(spawn(QStringLiteral("Max Moderator"), QStringLiteral("moderator-ticket")));
    // From here the unique_ptr alone owns the host; the other members stay children of this
    // object.
    m_host->setParent(nullptr);
    for (int i = 0; i < m_options.minPresent && !m_away.isEmpty(); ++i)
        m_members.append(spawn(m_away.takeFirst(), {}));
    m_tick.start();
}

QList<SimulatedMember*> DemoRoom::present() const {
    return m_members;
}

void DemoRoom::tick() {
    // Counting starts at 1, which leaves 0 in m_assetShownAt free to mean that no clip is up.
    ++m_ticks;
    const auto pick = [this]() -> SimulatedMember* {
        QList<SimulatedMember*> joined;
        for (SimulatedMember* m : std::as_const(m_members))
            if (m->isJoined())
                joined.append(m);
        return joined.isEmpty() ? nullptr : joined[int(m_random.bounded(int(joined.size())))];
    };

    // Keep a queue going: someone asks to speak when fewer than two are waiting.
    Room* room = m_server.room(m_options.room);
    if (room) {
        const int queue = room->defaultQueueId();
        const int waiting =
            int(room->tables().find(table::Speaker, QStringLiteral("SpeakersQueueID"), queue).size());
        if (waiting < 2)
            if (SimulatedMember* m = pick())
                m->askToSpeak();
    }

    // Of six equal draws, two chat, one changes a hand, one may bring someone in, one may send
    // someone out and one does nothing.
    switch (m_random.bounded(6)) {
    case 0:
    case 1:
        if (SimulatedMember* m = pick())
            m->say(kLines[int(m_random.bounded(int(kLines.size())))]);
        break;
    case 2:
        if (SimulatedMember* m = pick())
            m->raiseHand(m_random.bounded(2) == 0);
        break;
    case 3: // someone arrives
        if (m_members.size() < m_options.maxPresent && !m_away.isEmpty())
            m_members.append(spawn(m_away.takeAt(int(m_random.bounded(int(m_away.size())))), {}));
        break;
    case 4: // someone leaves, not the one who speaks
        if (m_members.size() > m_options.minPresent) {
            SimulatedMember* m = m_members[int(m_random.bounded(int(m_members.size())))];
            if (!m->isPublishing()) {
                m_members.removeAll(m);
                m_away.append(m->screenName());
                m->leave();
                // Freed only once control is back in the event loop, so the member still exists
                // when leave returns.
                m->deleteLater();
            }
        }
        break;
    default:
        break;
    }

    // The host shows the test clip now and then, and takes it down again.
    if (m_host && m_host->isJoined() && m_server.hasAsset(MediaFiles::kTestClip + QStringLiteral("256K"))) {
        // With the defaults the clip goes up at tick 24, after about 60 seconds, comes down at
        // tick 32 and is due again at 48.
        if (!m_assetShownAt && m_ticks % m_options.assetEveryTicks == 0) {
            m_host->call(QStringLiteral("ShowAsset"), {0, "Video", MediaFiles::kTestClip, "Test clip"});
            m_assetShownAt = m_ticks;
        } else if (m_assetShownAt && m_ticks - m_assetShownAt >= m_options.assetShownTicks && room) {
            // Asks to hide every row of the asset table, not just the clip shown above.
            for (const auto& [id, row] : room->tables().rows(table::Asset))
                m_host->call(QStringLiteral("HideAsset"), {id});
            m_assetShownAt = 0;
        }
    }
}

} // namespace standin::media
