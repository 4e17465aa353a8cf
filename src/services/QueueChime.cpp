/*
 * Computes a two-note chime as PCM and hands it to a sound output made anew for each play(). The
 * output comes first, because its sample rate and channel count decide what samples() generates.
 * Failures end in an error event and a false result.
 */
#include "services/QueueChime.h"

#include "platform/core/ErrorEvents.h"
#include "platform/media/AudioOutput.h"

#include <QtEndian>
#include <cmath>
#include <numbers>

namespace services {

QueueChime::QueueChime(OutputFactory makeOutput, QObject* parent)
    : QObject(parent), m_makeOutput(std::move(makeOutput)) {
    if (!m_makeOutput)
        m_makeOutput = [] { return platform::media::AudioOutput::createDefault(); };
}

QueueChime::~QueueChime() = default;

QByteArray QueueChime::samples(int sampleRate, int channels) {
    if (sampleRate <= 0 || channels <= 0)
        return {};
    // Two notes a fifth apart (E6, then B6), each with a quick attack and an exponential fade.
    const int frames = sampleRate * kDurationMs / 1000;
    // At 44100 Hz there are 7938 frames, so each note gets 3969 frames, or 90 ms.
    const int half = frames / 2;
    // The buffer can start uninitialized because the loop writes every sample: two bytes for each
    // channel of each frame.
    QByteArray out(qsizetype(frames) * channels * 2, Qt::Uninitialized);
    auto* p = reinterpret_cast<qint16*>(out.data());
    for (int i = 0; i < frames; ++i) {
        const bool second = i >= half;
        const double freq = second ? 1975.5 : 1318.5;
        // Time restarts at the second note, so its attack and fade start over and its sine begins
        // at zero, without a jump.
        const double t = double(second ? i - half : i) / sampleRate;
        // Rises linearly over the first 5 ms; the fade then brings a note to about a fifth by its
        // end at 90 ms.
        const double attack = std::min(1.0, t / 0.005);
        const double envelope = attack * std::exp(-t * 18.0);
        const double v = 0.5 * envelope * std::sin(2 * std::numbers::pi * freq * t);
        // v stays within 0.5 either way, so the result is at most about 16384 and fits 16 bits.
        const auto s = qint16(std::lround(v * 32767));
        for (int c = 0; c < channels; ++c)
            *p++ = qToLittleEndian(s);
    }
    return out;
}

bool QueueChime::play() {
    // Assigning the new output destroys the one from an earlier play().
    m_output = m_makeOutput ? m_makeOutput() : nullptr;
    if (!m_output) {
        reportError(QStringLiteral("No sound output for the queue chime."));
        return false;
    }
    const QByteArray pcm = samples(m_output->sampleRate(), m_output->channels());
    // Empty for a rate or channel count of zero or less, and also for rates below 6 Hz, where the
    // frame count rounds down to 0.
    if (pcm.isEmpty()) {
        reportError(QStringLiteral("The sound output has no usable format for the queue chime."));
        return false;
    }
    m_output->setVolume(kVolume);
    const qint64 taken = m_output->write(pcm);
    // Covers a partial write as well as a negative result.
    if (taken < pcm.size()) {
        reportError(QStringLiteral("The sound output took %1 of %2 bytes of the queue chime.")
                        .arg(taken)
                        .arg(pcm.size()));
        return false;
    }
    return true;
}

void QueueChime::reportError(const QString& text) {
    platform::IOErrorEvent event(text);
    dispatchEvent(event);
}

} // namespace services
