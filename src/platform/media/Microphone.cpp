/*
 * Keeps a microphone's settings and consumers and turns raw samples into gain-adjusted chunks. The
 * first consumer starts the subclass's capture and the removal of the last one stops it. In
 * between, the subclass feeds deliverSamples(), which applies the gain, measures the peak, updates
 * the active state and then emits the chunk.
 */
#include "platform/media/Microphone.h"

#include "platform/media/ActivityEvent.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace platform::media {

namespace {
constexpr std::array<int, 6> kRates = {5, 8, 11, 16, 22, 44};
} // namespace

Microphone::Microphone(QString name, int index, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_index(index) {}

Microphone::~Microphone() = default;

int Microphone::sampleRateHz(int kHz) {
    switch (kHz) {
    case 5:
        return 5512;
    case 11:
        return 11025;
    case 22:
        return 22050;
    case 44:
        return 44100;
    default:
        return kHz * 1000;
    }
}

void Microphone::setRate(int kHz) {
    int best = kRates[0];
    // The strict comparison keeps the lower rate on a tie: 33 is 11 away from both 22 and 44 and
    // becomes 22.
    for (int r : kRates)
        if (std::abs(r - kHz) < std::abs(best - kHz))
            best = r;
    if (best == m_rate)
        return;
    m_rate = best;
    if (isCapturing())
        rateApplied();
    emit rateChanged();
}

void Microphone::setGain(double gain) {
    // NaN and infinity take the default; clamp alone would let NaN through.
    const double g = std::isfinite(gain) ? std::clamp(gain, 0.0, 100.0) : kDefaultGain;
    if (g == m_gain)
        return;
    m_gain = g;
    emit gainChanged();
}

void Microphone::setSilenceLevel(double level, int timeoutMs) {
    const double l = std::isfinite(level) ? std::clamp(level, 0.0, 100.0) : kDefaultSilenceLevel;
    const int t = timeoutMs < 0 ? kDefaultSilenceTimeout : timeoutMs;
    if (l == m_silenceLevel && t == m_silenceTimeout)
        return;
    m_silenceLevel = l;
    m_silenceTimeout = t;
    emit silenceChanged();
}

void Microphone::addConsumer(QObject* consumer) {
    if (!consumer || m_consumers.contains(consumer))
        return;
    m_consumers.append(consumer);
    // A consumer destroyed without being removed would otherwise keep the capture running.
    connect(consumer, &QObject::destroyed, this, [this, consumer] { removeConsumer(consumer); });
    if (m_consumers.size() == 1) {
        startCapture();
        emit capturingChanged();
    }
}

void Microphone::removeConsumer(QObject* consumer) {
    if (!m_consumers.removeOne(consumer))
        return;
    disconnect(consumer, &QObject::destroyed, this, nullptr);
    if (!m_consumers.isEmpty())
        return;
    stopCapture();
    m_activityLevel = -1;
    emit activityLevelChanged();
    setActive(false);
    emit capturingChanged();
}

void Microphone::deliverSamples(const qint16* samples, qsizetype count, qint64 captureTimeMs) {
    if (count <= 0)
        return;
    const double factor = m_gain / kDefaultGain;
    QByteArray pcm(count * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // At gain 100 the factor is 2, so 20000 becomes 40000 and is clipped to 32767 instead of
        // wrapping.
        const int v = int(std::clamp(std::lround(samples[i] * factor), -32768L, 32767L));
        out[i] = qint16(v);
        peak = std::max(peak, std::abs(v));
    }
    // The lowest sample has a peak of 32768, slightly over 100 percent, hence the cap.
    updateActivity(std::min(100.0, peak * 100.0 / 32767.0), captureTimeMs);
    emit samplesCaptured(pcm, sampleRate(), captureTimeMs);
}

void Microphone::updateActivity(double level, qint64 timeMs) {
    if (level != m_activityLevel) {
        m_activityLevel = level;
        emit activityLevelChanged();
    }
    // Level 0 keeps the microphone active whatever it hears; 100 is never exceeded.
    if (m_silenceLevel == 0 || level > m_silenceLevel) {
        m_lastLoud = timeMs;
        setActive(true);
    } else if (m_active && timeMs - m_lastLoud >= m_silenceTimeout) {
        // With a 2000 ms time-out and the last loud chunk at 5000, a quiet chunk at 6900 changes
        // nothing and one at 7000 ends the activity.
        setActive(false);
    }
}

void Microphone::setActive(bool active) {
    if (active == m_active)
        return;
    // Set before the signal and the event go out, so that handlers reading isActive() get the new
    // state.
    m_active = active;
    emit activeChanged();
    ActivityEvent e(active);
    dispatchEvent(e);
}

} // namespace platform::media
