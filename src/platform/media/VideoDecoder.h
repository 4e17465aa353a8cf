#pragma once

#include "platform/media/Ffmpeg.h"
#include "platform/media/FlvFormat.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVideoFrame>
#include <vector>

namespace platform::media {

// FLV video tag bodies to pictures, for every codec an FLV stream may carry: Sorenson Spark, screen
// video 1 and 2, VP6 (with and without alpha) and H.264 with its sequence header. Decoding starts at
// a key frame; after a corrupt packet or a codec error it reports the error and waits for the next
// key frame, so a damaged stream never shows smeared pictures. Not thread-bound (the player runs it
// on its worker thread).
class VideoDecoder {
public:
    static constexpr qsizetype kMaxBodySize = 4 * 1024 * 1024;

    struct Picture {
        QVideoFrame frame;
        quint32 timestamp = 0; // presentation time, ms
        QSize decodedSize;     // before scaling to the output size
    };
    struct Result {
        std::vector<Picture> pictures;
        int dropped = 0; // frames not shown: before a key frame, or damaged
        QString error;
    };

    VideoDecoder();
    ~VideoDecoder();

    Result decode(const QByteArray& body, quint32 timestamp);
    // Frames are missing from here on (receiving was off, the player dropped some): skip to a key frame.
    void waitForKeyFrame();
    // A new stream: forget the codec and its sequence header.
    void reset();

    // Scales pictures to this size (empty: as decoded), smoothly or by nearest pixel.
    void setOutputSize(QSize size) { m_outputSize = size; }
    void setSmoothing(bool on) { m_smoothing = on; }

    bool waitingForKeyFrame() const { return m_waitKey; }
    // The codec of the last packet, by name; empty before any.
    QString codecName() const;

private:
    bool openCodec(flv::VideoCodec codec, const QByteArray& extradata, QString& error);
    void receive(Result& out);
    bool toVideoFrame(const AVFrame* f, QVideoFrame& out);
    void fail(Result& out, const QString& error);

    ff::CodecContextPtr m_ctx;
    ff::FramePtr m_frame;
    ff::PacketPtr m_packet;
    ff::SwsPtr m_sws;
    bool m_haveCodec = false;
    flv::VideoCodec m_codec = flv::VideoCodec::SorensonH263;
    QByteArray m_extradata; // AVC configuration record, or the VP6 adjustment byte
    bool m_waitKey = true;
    QSize m_outputSize;
    bool m_smoothing = false;
};

} // namespace platform::media
