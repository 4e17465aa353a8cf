/*
 * Reads and writes the leading bytes of FLV tag bodies and names their codecs. The two parsers
 * check the length before each byte they read and stop at the first problem, so a result holds
 * either a header or an error text, never both. The payload itself is not looked at. The writers
 * build just the first byte; the extra AVC and AAC header bytes are left to the caller.
 */
#include "platform/media/FlvFormat.h"

#include <array>
#include <cstdlib>

namespace platform::media::flv {

namespace {
constexpr std::array<int, 4> kRates = {5512, 11025, 22050, 44100};

bool knownVideoCodec(quint8 id) {
    // A plain range test works because the enum's values run from 2 to 7 without a gap.
    return id >= quint8(VideoCodec::SorensonH263) && id <= quint8(VideoCodec::AVC);
}

bool knownSoundFormat(quint8 id) {
    // Ids 9, 12, 13 and 15 are refused, so DeviceSpecific has a name but does not get through the
    // parser.
    return id <= quint8(SoundFormat::G711MuLaw) || id == quint8(SoundFormat::Aac) ||
           id == quint8(SoundFormat::Speex) || id == quint8(SoundFormat::Mp3_8k);
}
} // namespace

int soundRateHz(int rateBits) {
    // The mask keeps the index inside the four-entry table for any argument.
    return kRates[size_t(rateBits & 3)];
}

int soundRateBits(int hz) {
    int best = 0;
    // The strict comparison keeps the lower rate on a tie. For 16000 Hz the distance is 4975 to
    // 11025 and 6050 to 22050, so the field is 1.
    for (int i = 1; i < int(kRates.size()); ++i)
        if (std::abs(kRates[size_t(i)] - hz) < std::abs(kRates[size_t(best)] - hz))
            best = i;
    return best;
}

VideoParse parseVideoHeader(const QByteArray& body) {
    VideoParse out;
    if (body.isEmpty()) {
        out.error = QStringLiteral("empty video packet");
        return out;
    }
    const auto* p = reinterpret_cast<const quint8*>(body.constData());
    VideoHeader h;
    const quint8 type = p[0] >> 4;
    h.codecId = p[0] & 0x0F;
    if (type < 1 || type > 5) {
        out.error = QStringLiteral("unknown video frame type %1").arg(type);
        return out;
    }
    h.frameType = FrameType(type);
    // Handled before the codec check, so `codec` keeps its default here and just `codecId` tells
    // what was sent.
    if (h.frameType == FrameType::InfoCommand) {
        // A seek marker carries no picture; any codec id is allowed with it.
        out.header = h;
        return out;
    }
    if (!knownVideoCodec(h.codecId)) {
        out.error = QStringLiteral("unknown video codec %1").arg(h.codecId);
        return out;
    }
    h.codec = VideoCodec(h.codecId);
    if (h.codec == VideoCodec::AVC) {
        // AVC adds a packet type and a three-byte time to the first byte, hence five bytes before
        // the payload.
        if (body.size() < 5) {
            out.error = QStringLiteral("truncated AVC packet header");
            return out;
        }
        if (p[1] > 2) {
            out.error = QStringLiteral("unknown AVC packet type %1").arg(p[1]);
            return out;
        }
        h.avcPacketType = AvcPacketType(p[1]);
        // Big-endian, 24 bits, with the top bit as sign. Bytes FF FF D8 give 16777176; bit 23 is
        // set, so 16777216 is taken off and the result is -40 ms.
        qint32 cts = (qint32(p[2]) << 16) | (qint32(p[3]) << 8) | p[4];
        if (cts & 0x800000)
            cts -= 0x1000000; // S24
        h.compositionTime = cts;
        h.payloadOffset = 5;
    }
    out.header = h;
    return out;
}

AudioParse parseAudioHeader(const QByteArray& body) {
    AudioParse out;
    if (body.isEmpty()) {
        out.error = QStringLiteral("empty audio packet");
        return out;
    }
    const auto* p = reinterpret_cast<const quint8*>(body.constData());
    AudioHeader h;
    h.formatId = p[0] >> 4;
    if (!knownSoundFormat(h.formatId)) {
        out.error = QStringLiteral("unknown sound format %1").arg(h.formatId);
        return out;
    }
    h.format = SoundFormat(h.formatId);
    h.sampleRate = soundRateHz((p[0] >> 2) & 3);
    h.sixteenBit = (p[0] & 2) != 0;
    h.channels = (p[0] & 1) ? 2 : 1;
    // Some formats fix their rate or channel count whatever the bits say, so these cases overwrite
    // the values just read. G.711 and 8 kHz MP3 keep the channel bit, plain Nellymoser keeps the
    // rate bits, and PCM, ADPCM and MP3 keep both.
    switch (h.format) {
    case SoundFormat::Nellymoser16k:
        h.sampleRate = 16000;
        h.channels = 1;
        break;
    case SoundFormat::Nellymoser8k:
    case SoundFormat::G711ALaw:
    case SoundFormat::G711MuLaw:
    case SoundFormat::Mp3_8k:
        h.sampleRate = 8000;
        if (h.format == SoundFormat::Nellymoser8k)
            h.channels = 1;
        break;
    case SoundFormat::Nellymoser:
        h.channels = 1;
        break;
    case SoundFormat::Speex:
        h.sampleRate = 16000;
        h.channels = 1;
        break;
    case SoundFormat::Aac:
        if (body.size() < 2) {
            out.error = QStringLiteral("truncated AAC packet header");
            return out;
        }
        if (p[1] > 1) {
            out.error = QStringLiteral("unknown AAC packet type %1").arg(p[1]);
            return out;
        }
        h.aacPacketType = AacPacketType(p[1]);
        h.payloadOffset = 2;
        break;
    default:
        break;
    }
    out.header = h;
    return out;
}

// Frame type in the high four bits, codec in the low four: a key frame of AVC gives 0x17.
quint8 videoHeaderByte(FrameType type, VideoCodec codec) {
    return quint8((quint8(type) << 4) | quint8(codec));
}

// Format in the high four bits, then two rate bits, the 16-bit flag and the stereo flag. MP3 at
// 44100 Hz gives 0x20 + 0x0C + 0x02 = 0x2E. The fixed AAC byte sets all four low bits, so it says
// stereo even for mono sound.
quint8 audioHeaderByte(SoundFormat format, int sampleRateHz) {
    switch (format) {
    case SoundFormat::Nellymoser8k:
        return 0x52;
    case SoundFormat::Nellymoser16k:
        return 0x42;
    case SoundFormat::Speex:
        return 0xB2;
    case SoundFormat::Aac:
        return 0xAF;
    default:
        // 16-bit mono at the nearest rate field.
        return quint8((quint8(format) << 4) | (soundRateBits(sampleRateHz) << 2) | 0x02);
    }
}

QString videoCodecName(VideoCodec codec) {
    switch (codec) {
    case VideoCodec::SorensonH263:
        return QStringLiteral("Sorenson Spark");
    case VideoCodec::ScreenVideo:
        return QStringLiteral("Screen video");
    case VideoCodec::VP6:
        return QStringLiteral("VP6");
    case VideoCodec::VP6Alpha:
        return QStringLiteral("VP6 alpha");
    case VideoCodec::ScreenVideo2:
        return QStringLiteral("Screen video 2");
    case VideoCodec::AVC:
        return QStringLiteral("H.264");
    }
    // Reached just for a value outside the enum, such as one cast from an unchecked byte.
    return QString();
}

QString soundFormatName(SoundFormat format) {
    switch (format) {
    case SoundFormat::PcmPlatform:
    case SoundFormat::PcmLittleEndian:
        return QStringLiteral("PCM");
    case SoundFormat::Adpcm:
        return QStringLiteral("ADPCM");
    case SoundFormat::Mp3:
    case SoundFormat::Mp3_8k:
        return QStringLiteral("MP3");
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Nellymoser8k:
    case SoundFormat::Nellymoser:
        return QStringLiteral("Nellymoser");
    case SoundFormat::G711ALaw:
        return QStringLiteral("G.711 A-law");
    case SoundFormat::G711MuLaw:
        return QStringLiteral("G.711 mu-law");
    case SoundFormat::Aac:
        return QStringLiteral("AAC");
    case SoundFormat::Speex:
        return QStringLiteral("Speex");
    case SoundFormat::DeviceSpecific:
        return QStringLiteral("device-specific");
    }
    return QString();
}

} // namespace platform::media::flv
