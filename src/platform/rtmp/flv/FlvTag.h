#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform::rtmp {

// One FLV tag: the same body an RTMP audio (8), video (9) or data (18) message carries.
struct FlvTag {
    enum Type : quint8 { Audio = 8, Video = 9, Script = 18 };

    quint8 type = Audio;
    quint32 timestamp = 0; // ms; 32 bits on the wire (24 + the extended byte)
    QByteArray data;

    bool operator==(const FlvTag&) const = default;

    // A video key frame (frame type 1) a player can start decoding at.
    bool isVideoKeyFrame() const { return type == Video && !data.isEmpty() && (quint8(data[0]) >> 4) == 1; }
    // An AVC or AAC sequence header: players need it before any frame, so servers keep it.
    bool isSequenceHeader() const;
};

// Byte layout of the file format.
namespace flv {
constexpr int kFileHeaderSize = 9;
constexpr int kTagHeaderSize = 11;
constexpr int kPreviousSizeSize = 4;
constexpr quint32 kMaxTagDataSize = 0xFFFFFF; // the U24 size field

// The 9-byte file header followed by PreviousTagSize0.
QByteArray encodeFileHeader(bool hasAudio, bool hasVideo);
// Tag header, body and the trailing previous-tag-size.
QByteArray encodeTag(const FlvTag& tag);
} // namespace flv

} // namespace platform::rtmp
