#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The first bytes of FLV audio and video tag bodies: which codec, which frame type, which rate.
namespace platform::media::flv {

enum class VideoCodec : quint8 {
    SorensonH263 = 2,
    ScreenVideo = 3,
    VP6 = 4,
    VP6Alpha = 5,
    ScreenVideo2 = 6,
    AVC = 7,
};

enum class FrameType : quint8 {
    Key = 1,
    Inter = 2,
    DisposableInter = 3,
    GeneratedKey = 4,
    InfoCommand = 5,
};

enum class SoundFormat : quint8 {
    PcmPlatform = 0,
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    G711ALaw = 7,
    G711MuLaw = 8,
    Aac = 10,
    Speex = 11,
    Mp3_8k = 14,
    DeviceSpecific = 15,
};

enum class AvcPacketType : quint8 { SequenceHeader = 0, Nalu = 1, EndOfSequence = 2 };
enum class AacPacketType : quint8 { SequenceHeader = 0, Raw = 1 };

// The parsed header of a video body. `payloadOffset` is where the codec's own data starts.
struct VideoHeader {
    FrameType frameType = FrameType::Inter;
    VideoCodec codec = VideoCodec::SorensonH263;
    quint8 codecId = 0; // as sent, also when unknown
    AvcPacketType avcPacketType = AvcPacketType::Nalu;
    qint32 compositionTime = 0; // AVC only: presentation minus decode time, ms, signed
    int payloadOffset = 1;

    bool isKey() const { return frameType == FrameType::Key || frameType == FrameType::GeneratedKey; }
};

struct AudioHeader {
    SoundFormat format = SoundFormat::Nellymoser;
    quint8 formatId = 0;
    int sampleRate = 0; // Hz, as the format and rate bits give it (AAC: from its configuration)
    int channels = 1;
    bool sixteenBit = true;
    AacPacketType aacPacketType = AacPacketType::Raw;
    int payloadOffset = 1;
};

// Parses the header; an error text when the body is too short or names an unknown codec.
struct VideoParse {
    std::optional<VideoHeader> header;
    QString error;
};
struct AudioParse {
    std::optional<AudioHeader> header;
    QString error;
};
VideoParse parseVideoHeader(const QByteArray& body);
AudioParse parseAudioHeader(const QByteArray& body);

// The rate of a sound-rate field: 0 = 5.5 kHz, 1 = 11, 2 = 22, 3 = 44 kHz.
int soundRateHz(int rateBits);
// The sound-rate field closest to a rate in Hz.
int soundRateBits(int hz);

quint8 videoHeaderByte(FrameType type, VideoCodec codec);
// The first byte of a mono 16-bit audio body of the given format and rate; formats whose bits are
// fixed (Nellymoser 8 and 16 kHz, Speex, AAC) get their fixed byte.
quint8 audioHeaderByte(SoundFormat format, int sampleRateHz);

QString videoCodecName(VideoCodec codec);
QString soundFormatName(SoundFormat format);

} // namespace platform::media::flv
