#pragma once

// What the room-database benchmarks share: an owner for a database with no connection, the app's
// way of applying a bulk of row events, and the room screen's three list views in plain QML.
#include "roomapi/datamodel/Entities.h"
#include "roomapi/datamodel/PlayedStream.h"
#include "roomapi/datamodel/RoomOwner.h"

#include <QList>

namespace platform::amf {
class Value;
}

namespace benchsupport {

class NullStream : public roomapi::PlayedStream {
public:
    void receiveAudio(bool) override {}
    void receiveVideo(bool) override {}
};

// Owns a room database for `memberId` without a connection; speaker queues get streams that play
// nothing.
class BenchOwner : public roomapi::RoomOwner {
public:
    explicit BenchOwner(int memberId = 1) : m_memberId(memberId) {}
    int RoomMemberID() const override { return m_memberId; }
    std::shared_ptr<roomapi::PlayedStream> CreateSpeakersQueueNetStream(roomapi::SpeakersQueue&) override;
    void DestroySpeakersQueueNetStream(roomapi::SpeakersQueue&,
                                       std::shared_ptr<roomapi::PlayedStream>) override {}

private:
    int m_memberId;
};

// What the incoming call set does with a bulk (IncomingAPI::UpdateEventBulk, apart from the
// connection): mark the bulk, and for each record read its fields in place, note a time stamp,
// apply the row event.
void applyBulk(roomapi::RoomState& db, const QList<platform::amf::Value>& records);

// The chat, the members and the speakers queue as three plain list views of a context property
// `room` (a RoomState).
extern const char* const kRoomListViewsQml;

// Runs the deletions Qt has queued (rows a Clear let go of), so that none is left for the next round.
void flushDeletes();

} // namespace benchsupport
