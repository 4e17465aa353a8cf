/*
 * Gives benchmarks the surroundings of a room database without a network: silent streams for
 * speaker queues, a bulk apply that writes decoded records into the RoomState, a QML scene that
 * shows its lists, and a flush of pending deletions between rounds.
 */
#include "BenchRoom.h"

#include "roomapi/api/BulkRecord.h"

#include <QCoreApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

namespace benchsupport {

std::shared_ptr<roomapi::PlayedStream> BenchOwner::CreateSpeakersQueueNetStream(roomapi::SpeakersQueue&) {
    return std::make_shared<NullStream>();
}

void applyBulk(roomapi::RoomState& db, const QList<platform::amf::Value>& records) {
    // The scope has to live through the whole loop, so that the updates fall within one bulk.
    const roomapi::RoomState::BulkScope bulk(db);
    for (const platform::amf::Value& r : records) {
        const roomapi::BulkRecord record(r);
        // The time stamp is not passed to UpdateState; converting it under DoNotOptimize keeps the
        // cost of reading it in the measurement.
        if (!record.timeStamp().isNullOrUndefined())
            benchmark::DoNotOptimize(record.timeStamp().toDouble());
        db.UpdateState(record.eventID(), record.tableName(), record.id(), record.key(), record.value());
    }
}

const char* const kRoomListViewsQml = R"qml(
import QtQuick
Window {
    width: 480; height: 900; visible: true
    Column {
        anchors.fill: parent
        ListView {
            width: parent.width; height: 300
            model: room.DefaultChatChannel ? room.DefaultChatChannel.TextMessageList : null
            delegate: Text { text: Name + ": " + Message }
        }
        ListView {
            width: parent.width; height: 300
            model: room.DefaultRoom ? room.DefaultRoom.RoomMemberList : null
            delegate: Text { text: entity.Name + (entity.HandRaised ? " | Hand Raised" : "") }
        }
        ListView {
            width: parent.width; height: 300
            model: room.DefaultSpeakersQueue ? room.DefaultSpeakersQueue.SpeakerList : null
            delegate: Text { text: (RoomMember ? RoomMember.Name : "") + " " + SpeakerPosition }
        }
    }
}
)qml";

void flushDeletes() {
    // Deferred deletions otherwise wait until control returns to an event loop; sending this event
    // type explicitly runs them at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace benchsupport
