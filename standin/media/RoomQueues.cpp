// The speakers queues: places kept contiguous from 0 (the speaker), speaking time counted from
// StartedSpeakingTime on the server clock, the next speaker moving up when time runs out, and
// the Publish / Unpublish commands that go with the default queue's first place.
#include "Room.h"

#include "platform/core/Error.h"
#include "platform/rtmp/server/Server.h"
#include "platform/rtmp/server/ServerClient.h"

#include <algorithm>
#include <cmath>

namespace standin::media {

using platform::amf::Value;

QList<int> Room::speakersOf(int queueId) const {
    QList<int> ids = m_tables.find(table::Speaker, QStringLiteral("SpeakersQueueID"), queueId);
    std::sort(ids.begin(), ids.end(), [this](int a, int b) {
        return m_tables.row(table::Speaker, a)["SpeakerPosition"].toInt() <
               m_tables.row(table::Speaker, b)["SpeakerPosition"].toInt();
    });
    return ids;
}

void Room::startSpeaking(int speakerId, int seconds) {
    m_tables.update(table::Speaker, speakerId, QStringLiteral("StartedSpeakingTime"), now());
    m_tables.update(table::Speaker, speakerId, QStringLiteral("TimeRemaining"), seconds);
}

Value Room::queueEnter(int queueId, int memberId, int position, std::optional<int> seconds) {
    const QList<int> speakers = speakersOf(queueId);
    for (int s : speakers)
        if (m_tables.row(table::Speaker, s)["RoomMemberID"].toInt() == memberId)
            return s; // already waiting: its place stays
    const int size = int(speakers.size());
    const int pos = position < 0 || position > size ? size : position;
    for (int i = size - 1; i >= pos; --i)
        m_tables.update(table::Speaker, speakers[i], QStringLiteral("SpeakerPosition"), i + 1);
    const int allowance =
        seconds.value_or(m_tables.row(table::SpeakersQueue, queueId)["DefaultSpeakerTime"].toInt());
    const int id = m_tables.add(table::Speaker, {{"SpeakerPosition", pos},
                                                 {"SpeakersQueueID", queueId},
                                                 {"RoomMemberID", memberId},
                                                 {"TimeRemaining", allowance}});
    m_allowance[id] = allowance;
    if (pos == 0)
        startSpeaking(id, allowance);
    else if (queueId == defaultQueueId())
        if (Member* m = memberById(memberId))
            command(*m, QStringLiteral("Unpublish"));
    queueChanged(queueId);
    return id;
}

void Room::queueLeave(int queueId, int memberId) {
    const QList<int> speakers = speakersOf(queueId);
    int at = -1;
    for (int i = 0; i < speakers.size(); ++i)
        if (m_tables.row(table::Speaker, speakers[i])["RoomMemberID"].toInt() == memberId)
            at = i;
    if (at < 0)
        return;
    m_tables.remove(table::Speaker, speakers[at]);
    m_allowance.erase(speakers[at]);
    for (int i = at + 1; i < speakers.size(); ++i)
        m_tables.update(table::Speaker, speakers[i], QStringLiteral("SpeakerPosition"), i - 1);
    if (at == 0 && speakers.size() > 1) {
        auto it = m_allowance.find(speakers[1]);
        startSpeaking(speakers[1], it == m_allowance.end() ? m_config.defaultSpeakerTime : it->second);
    }
    queueChanged(queueId);
}

void Room::rearmQueue(int queueId) {
    auto& timer = m_queueTimers[queueId];
    if (!timer) {
        timer = std::make_unique<platform::Timer>(0, true);
        timer->onTimeout([this, queueId] {
            const QList<int> speakers = speakersOf(queueId);
            if (speakers.isEmpty())
                return;
            const Value first = m_tables.row(table::Speaker, speakers[0]);
            const double end = first["StartedSpeakingTime"].toDouble() + first["TimeRemaining"].toInt();
            if (first["TimeRemaining"].toInt() >= 0 && now() + 0.0005 >= end) {
                queueLeave(queueId, first["RoomMemberID"].toInt());
                flush();
            } else {
                rearmQueue(queueId);
            }
        });
    }
    timer->stop();
    const QList<int> speakers = speakersOf(queueId);
    if (speakers.isEmpty())
        return;
    const Value first = m_tables.row(table::Speaker, speakers[0]);
    const int seconds = first["TimeRemaining"].toInt();
    if (seconds < 0)
        return; // no limit
    const double left = first["StartedSpeakingTime"].toDouble() + seconds - now();
    timer->start(int(std::clamp(std::ceil(left * 1000.0), 0.0, 86'400'000.0)));
}

void Room::queueChanged(int queueId) {
    rearmQueue(queueId);
    if (queueId == defaultQueueId())
        grantPublishing();
}

void Room::grantPublishing() {
    const QList<int> speakers = speakersOf(defaultQueueId());
    const int first =
        speakers.isEmpty() ? 0 : m_tables.row(table::Speaker, speakers[0])["RoomMemberID"].toInt();
    if (first == m_granted)
        return;
    if (Member* old = memberById(m_granted))
        command(*old, QStringLiteral("Unpublish"));
    m_granted = first;
    m_grantTimer.stop();
    m_grantWaiting = false;
    Member* next = memberById(first);
    if (!next)
        return;
    const Value queue = m_tables.row(table::SpeakersQueue, defaultQueueId());
    const QString stream = m_tables.row(table::FMSStream, queue["FMSStreamID"].toInt())["Name"].toString();
    const auto* live = m_server.streams().find(stream);
    if (live && live->publisher && live->publisher != next->client.data()) {
        // The stream has one publisher at a time: the new speaker is told once the last one stopped.
        m_grantWaiting = true;
        m_grantTimer.start(m_config.publishGraceMs);
        return;
    }
    command(*next, QStringLiteral("Publish"));
}

} // namespace standin::media
