#pragma once

#include <QObject>

namespace roomapi {

// The played stream of a speakers queue as the queue's row sees it: an object the speaker stage
// shows, whose receiving of audio and of video the queue switches off while the user speaks.
class PlayedStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void receiveAudio(bool on) = 0;
    virtual void receiveVideo(bool on) = 0;
};

} // namespace roomapi
