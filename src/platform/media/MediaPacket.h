#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>

namespace platform::media {

// One encoded audio or video unit as a stream carries it: an FLV tag body and its timestamp in ms.
// The kinds have the RTMP message type numbers, so the stream layer can pass them through unchanged.
struct MediaPacket {
    enum Kind : quint8 { Audio = 8, Video = 9 };

    Kind kind = Audio;
    quint32 timestamp = 0;
    QByteArray body;

    bool isVideo() const { return kind == Video; }
    // A video key frame: a player can start (or resume) decoding here.
    bool isKeyFrame() const { return kind == Video && !body.isEmpty() && (quint8(body[0]) >> 4) == 1; }
};

} // namespace platform::media

Q_DECLARE_METATYPE(platform::media::MediaPacket)
