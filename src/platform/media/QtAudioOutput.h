#pragma once

#include "platform/media/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <memory>

class QAudioSink;
class QIODevice;

namespace platform::media {

// A sound device through Qt Multimedia, fed in push mode with a short buffer.
class QtAudioOutput : public AudioOutput {
public:
    static constexpr int kBufferMs = 300;

    // The device must take 16-bit samples at one of the common rates; otherwise use another output.
    static std::unique_ptr<QtAudioOutput> create(const QAudioDevice& device);
    ~QtAudioOutput() override;

    int sampleRate() const override { return m_format.sampleRate(); }
    int channels() const override { return m_format.channelCount(); }
    qint64 write(const QByteArray& pcm) override;
    void setVolume(double volume) override;

private:
    QtAudioOutput(const QAudioDevice& device, const QAudioFormat& format);

    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_io = nullptr;
};

} // namespace platform::media
