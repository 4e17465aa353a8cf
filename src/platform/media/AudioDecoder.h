#pragma once

#include "platform/media/Ffmpeg.h"
#include "platform/media/FlvFormat.h"

#include <QByteArray>
#include <QString>

namespace platform::media {

// FLV audio tag bodies to 16-bit interleaved PCM in one output format, for every sound format an FLV
// stream may carry: Nellymoser (all rates), Speex, AAC with its sequence header, MP3, ADPCM, PCM and
// G.711. A change of format or rate re-opens the codec. Not thread-bound.
class AudioDecoder {
public:
    static constexpr qsizetype kMaxBodySize = 256 * 1024;

    struct Result {
        QByteArray pcm;           // in the output format
        qint64 sourceSamples = 0; // samples per channel as decoded
        QString error;
    };

    explicit AudioDecoder(int outputRate = 44100, int outputChannels = 2);
    ~AudioDecoder();

    Result decode(const QByteArray& body, quint32 timestamp);
    void reset();
    void setOutputFormat(int rate, int channels);

    int outputRate() const { return m_outRate; }
    int outputChannels() const { return m_outChannels; }
    QString codecName() const;

private:
    struct Params {
        quint8 format = 0xFF;
        int rate = 0;
        int channels = 0;
        bool sixteenBit = true;
        bool operator==(const Params&) const = default;
    };
    bool open(const flv::AudioHeader& h, const QByteArray& extradata, QString& error);
    void receive(Result& out);
    bool convert(const AVFrame* f, Result& out);

    ff::CodecContextPtr m_ctx;
    ff::FramePtr m_frame;
    ff::PacketPtr m_packet;
    ff::SwrPtr m_swr;
    Params m_params;
    QByteArray m_aacConfig;
    bool m_haveCodec = false;
    flv::SoundFormat m_format = flv::SoundFormat::Nellymoser;
    int m_outRate;
    int m_outChannels;
    // What the resampler was made for.
    int m_swrRate = 0;
    int m_swrFormat = -1;
    int m_swrChannels = 0;
};

} // namespace platform::media
