/*
 * Recognises codec configuration tags and writes the FLV file header and single tags as bytes. A
 * file is encodeFileHeader() followed by encodeTag() results, each of which ends with its own size
 * field.
 */
#include "platform/rtmp/flv/FlvTag.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Bytes.h"

namespace platform::rtmp {

// True for AVC video such as 0x17 0x00 and AAC audio such as 0xAF 0x00. Bodies under two bytes
// cannot be judged and give false.
bool FlvTag::isSequenceHeader() const {
    if (data.size() < 2)
        return false;
    const quint8 first = quint8(data[0]);
    if (type == Video)
        return (first & 0x0F) == 7 && quint8(data[1]) == 0;
    if (type == Audio)
        return (first >> 4) == 10 && quint8(data[1]) == 0;
    return false;
}

namespace flv {

using bytes::putU24;
using bytes::putU32;

QByteArray encodeFileHeader(bool hasAudio, bool hasVideo) {
    QByteArray out("FLV\x01", 4);
    out.append(char((hasAudio ? 0x04 : 0) | (hasVideo ? 0x01 : 0)));
    putU32(out, kFileHeaderSize);
    // The size field before the first tag is 0, as no tag precedes it.
    putU32(out, 0);
    return out;
}

QByteArray encodeTag(const FlvTag& tag) {
    // The body size must fit the 24-bit field written below.
    if (quint32(tag.data.size()) > kMaxTagDataSize)
        throw ArgumentError(QStringLiteral("FLV tag body too large: %1 bytes").arg(tag.data.size()));
    QByteArray out;
    out.reserve(kTagHeaderSize + tag.data.size() + kPreviousSizeSize);
    out.append(char(tag.type & 0x1F));
    putU24(out, quint32(tag.data.size()));
    putU24(out, tag.timestamp & 0xFFFFFF);
    out.append(char((tag.timestamp >> 24) & 0xFF)); // extended byte: the high 8 bits
    putU24(out, 0);                                 // stream id, always 0
    out.append(tag.data);
    // Counts header and body but not this field: 100 body bytes give 111.
    putU32(out, quint32(kTagHeaderSize + tag.data.size()));
    return out;
}

} // namespace flv
} // namespace platform::rtmp
