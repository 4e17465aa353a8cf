#pragma once

#include "platform/core/Timer.h"
#include "platform/media/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <memory>

class QAudioSink;
class QIODevice;

namespace platform::media {

// A sound device through Qt Multimedia, fed in push mode. What the device has no room for yet (a
// burst at the start of a stream) waits in a short queue topped up as the device plays; beyond
// kQueueMs the oldest sound is dropped.
class QtAudioOutput : public AudioOutput {
public:
    static constexpr int kBufferMs = 300;
    static constexpr int kQueueMs = 500;
    static constexpr int kTopUpMs = 20;

    // The device must take 16-bit samples at one of the common rates; otherwise use another output.
    static std::unique_ptr<QtAudioOutput> create(const QAudioDevice& device);
    ~QtAudioOutput() override;

    int sampleRate() const override { return m_format.sampleRate(); }
    int channels() const override { return m_format.channelCount(); }
    qint64 write(const QByteArray& pcm) override;
    void setVolume(double volume) override;

private:
    QtAudioOutput(const QAudioDevice& device, const QAudioFormat& format);
    void pump();

    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_io = nullptr;
    QByteArray m_queue;
    Timer m_topUp{kTopUpMs, true};
};

} // namespace platform::media
