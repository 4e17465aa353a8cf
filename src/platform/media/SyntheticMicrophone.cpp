#include "platform/media/SyntheticMicrophone.h"

#include <QVarLengthArray>
#include <cmath>
#include <numbers>

namespace platform::media {

SyntheticMicrophone::SyntheticMicrophone(QString name, int index, QObject* parent)
    : Microphone(std::move(name), index, parent), m_timer(kChunkMs) {
    m_timer.onTimeout([this] { tick(); });
}

SyntheticMicrophone::~SyntheticMicrophone() = default;

void SyntheticMicrophone::startCapture() {
    m_start = Clock::instance().elapsed();
    m_produced = 0;
    m_timer.start();
}

void SyntheticMicrophone::stopCapture() {
    m_timer.stop();
}

void SyntheticMicrophone::rateApplied() {
    startCapture();
}

void SyntheticMicrophone::tick() {
    // As many samples as the time since the start calls for, so the rate holds however the timer
    // is late; a long stall (a suspended process) restarts the count instead of sending a burst.
    const qint64 now = Clock::instance().elapsed();
    const int rate = sampleRate();
    qint64 due = (now - m_start) * rate / 1000 - m_produced;
    if (due > rate) {
        m_start = now;
        m_produced = 0;
        due = qint64(rate) * kChunkMs / 1000;
    }
    if (due <= 0)
        return;
    QVarLengthArray<qint16, 2048> samples(due);
    const double step = 2 * std::numbers::pi * m_frequency / rate;
    for (qint64 i = 0; i < due; ++i) {
        samples[i] = qint16(std::lround(std::sin(m_phase) * m_toneLevel * 32767));
        m_phase = std::fmod(m_phase + step, 2 * std::numbers::pi);
    }
    const qint64 firstSampleTime = m_start + m_produced * 1000 / rate;
    m_produced += due;
    deliverSamples(samples.data(), due, firstSampleTime);
}

} // namespace platform::media
