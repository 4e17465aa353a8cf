#pragma once

#include "platform/core/Timer.h"
#include "platform/media/Microphone.h"

namespace platform::media {

// The microphone of a machine without one: a sine tone at the microphone's rate, produced in chunks
// on the platform clock (virtual time in tests). The tone's loudness can be changed to exercise the
// silence level.
class SyntheticMicrophone : public Microphone {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Synthetic Microphone");
    static constexpr int kChunkMs = 20;

    explicit SyntheticMicrophone(QString name = kName, int index = 0, QObject* parent = nullptr);
    ~SyntheticMicrophone() override;

    // 0 (silence) to 1 (full scale) before the gain; 0.5 to start.
    void setToneLevel(double level) { m_toneLevel = std::clamp(level, 0.0, 1.0); }
    double toneLevel() const { return m_toneLevel; }
    void setToneFrequency(double hz) { m_frequency = hz; }

protected:
    void startCapture() override;
    void stopCapture() override;
    void rateApplied() override;

private:
    void tick();

    Timer m_timer;
    double m_toneLevel = 0.5;
    double m_frequency = 440;
    double m_phase = 0;
    qint64 m_start = 0;
    qint64 m_produced = 0;
};

} // namespace platform::media
