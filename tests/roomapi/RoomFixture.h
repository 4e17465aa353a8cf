#pragma once

#include "platform/amf/Value.h"
#include "roomapi/datamodel/Entities.h"
#include "roomapi/datamodel/PlayedStream.h"
#include "roomapi/datamodel/RoomOwner.h"

#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace roomtest {

using platform::amf::Value;

// A played stream that remembers how it was switched.
class FakeStream : public roomapi::PlayedStream {
    Q_OBJECT
public:
    explicit FakeStream(int queueID, QStringList* log) : queueID(queueID), log(log) {}
    void receiveAudio(bool on) override;
    void receiveVideo(bool on) override;

    int queueID;
    bool audio = true;
    bool video = true;
    QStringList* log;
};

// The owner the database needs, without a room connection: a member ID and a stream service
// that hands out FakeStreams and logs what it is asked.
class FakeOwner : public roomapi::RoomOwner {
    Q_OBJECT
public:
    int RoomMemberID() const override { return m_id; }
    void setRoomMemberID(int id) { writeProperty(this, m_id, id, "RoomMemberID"); }

    std::shared_ptr<roomapi::PlayedStream>
    CreateSpeakersQueueNetStream(roomapi::SpeakersQueue& queue) override;
    void DestroySpeakersQueueNetStream(roomapi::SpeakersQueue& queue,
                                       std::shared_ptr<roomapi::PlayedStream> stream) override;

    // The stream last made for the queue with this ID.
    FakeStream* stream(int queueID) const;

    QStringList log; // "create 1", "destroy 1", "audio 1 off", ...
    std::map<int, std::shared_ptr<FakeStream>> streams;

private:
    int m_id = 0;
};

// One row event as the server sends it.
struct RowEvent {
    QString table;
    Value id;
    Value key;
    Value value;
};

RowEvent clearTable(const QString& table);
// An add whose record's ID field is also the event's ID text.
RowEvent addRow(const QString& table, const Value& record);
RowEvent removeRow(const QString& table, int id);
RowEvent updateRow(const QString& table, int id, const QString& key, const Value& value);

void feed(roomapi::RoomState& db, const RowEvent& event);
void feed(roomapi::RoomState& db, const std::vector<RowEvent>& events);

// A small room: a key frame for all 18 tables (clears, then the rows), with member 10 as the user.
std::vector<RowEvent> smallRoomKeyFrame();
// Some thirty row events after the key frame: members join and leave, the queue moves, chat lines,
// hands, assets and a live-support chat.
std::vector<RowEvent> smallRoomEvents();

// IDs of the rows of a list, in its order.
QList<int> ids(const roomapi::EntityCollection* list);

template <class T> T* row(const roomapi::RoomState& db, const QString& table, int id) {
    return qobject_cast<T*>(db.GetCollection(table)->GetEntityByID(id));
}

} // namespace roomtest
