#pragma once

#include <QByteArray>
#include <memory>

namespace platform::media {

// Where a player's decoded sound goes: 16-bit interleaved PCM in the output's format. Lives on the
// event loop.
class AudioOutput {
public:
    virtual ~AudioOutput();
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // Queues samples; returns the bytes taken. What a full device cannot take is dropped rather
    // than buffered without bound.
    virtual qint64 write(const QByteArray& pcm) = 0;
    virtual void setVolume(double volume) = 0;

    qint64 bytesWritten() const { return m_written; }
    qint64 bytesDropped() const { return m_dropped; }

    // The device's default output, or a NullAudioOutput when it has none.
    static std::unique_ptr<AudioOutput> createDefault();

protected:
    void count(qint64 written, qint64 dropped) {
        m_written += written;
        m_dropped += dropped;
    }

private:
    qint64 m_written = 0;
    qint64 m_dropped = 0;
};

// The output of a machine without a sound device: takes everything and counts it.
class NullAudioOutput : public AudioOutput {
public:
    explicit NullAudioOutput(int rate = 44100, int channels = 2) : m_rate(rate), m_channels(channels) {}
    int sampleRate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    qint64 write(const QByteArray& pcm) override {
        count(pcm.size(), 0);
        return pcm.size();
    }
    void setVolume(double volume) override { m_volume = volume; }
    double volume() const { return m_volume; }

private:
    int m_rate;
    int m_channels;
    double m_volume = 1;
};

} // namespace platform::media
