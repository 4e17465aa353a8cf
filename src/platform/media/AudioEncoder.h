#pragma once

#include "platform/media/Ffmpeg.h"
#include "platform/media/FlvFormat.h"
#include "platform/media/MediaPacket.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace platform::media {

// 16-bit mono samples to FLV audio tag bodies: Nellymoser at the microphone's rate (its own format
// at 8 kHz), Speex at 16 kHz. Timestamps follow the sample count from the first chunk's time, and
// restart from a chunk's own time after a gap (silence that was not sent, a re-attached microphone).
class AudioEncoder {
public:
    // A chunk this far from where the samples so far put it starts a new run.
    static constexpr int kGapMs = 200;
    // Nellymoser frames are short at high rates; several go in one tag, about this long.
    static constexpr int kNellymoserTagMs = 20;

    struct Result {
        std::vector<MediaPacket> packets;
        QString error;
    };

    AudioEncoder();
    ~AudioEncoder();

    Result encode(const QByteArray& pcm16Mono, int sampleRate, quint32 timestampMs);
    // Encodes what is buffered (padded to a whole frame) and forgets the codec state.
    Result flush();
    void reset();

    // The format a rate is sent in, and whether Speex is there to send 16 kHz.
    static flv::SoundFormat formatFor(int sampleRate);
    static bool speexAvailable();

    int sampleRate() const { return m_rate; }

private:
    bool open(int sampleRate, QString& error);
    void encodeFrame(const qint16* samples, int count, Result& out);
    void drain(Result& out);
    void emitPending(Result& out);

    ff::CodecContextPtr m_ctx;
    ff::FramePtr m_frame;
    ff::PacketPtr m_packet;
    flv::SoundFormat m_format = flv::SoundFormat::Nellymoser;
    int m_rate = 0;
    int m_frameSize = 0;
    int m_framesPerTag = 1;
    std::vector<qint16> m_fifo;
    qint64 m_inputSamples = 0; // samples given to the codec in this run
    qint64 m_baseMs = 0;       // time of the run's first sample
    QByteArray m_pending;      // Nellymoser frames waiting to fill a tag
    int m_pendingFrames = 0;
    quint32 m_pendingTimestamp = 0;
};

} // namespace platform::media
