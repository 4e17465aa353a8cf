#pragma once

#include "platform/core/Observable.h"

#include <QObject>
#include <memory>

namespace roomapi {

class PlayedStream;
class SpeakersQueue;

// What the room database needs of the object that owns it (the room API object): the member ID
// the server assigned, and the played streams of the speakers queues. The database follows the
// ID through the owner's "propertyChange" reports named "RoomMemberID", so an owner writes it with
// writeProperty(). Tables and rows refer to the owner weakly: a row kept after its database is
// gone sees no owner.
class RoomOwner : public QObject, public platform::Observable {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int RoomMemberID() const = 0;

    // A new played stream for the queue, already playing the stream its FMSStream row names and
    // receiving audio and video. Null when the owner plays nothing.
    virtual std::shared_ptr<PlayedStream> CreateSpeakersQueueNetStream(SpeakersQueue& queue) = 0;
    // Ends the stream that CreateSpeakersQueueNetStream gave the queue (which may be null).
    virtual void DestroySpeakersQueueNetStream(SpeakersQueue& queue,
                                               std::shared_ptr<PlayedStream> stream) = 0;
};

} // namespace roomapi
