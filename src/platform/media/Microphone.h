#pragma once

#include "platform/core/Observable.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <algorithm>

namespace platform::media {

// A microphone of the device: its rate, gain, silence level and time-out. It captures only while
// someone uses it; each chunk of samples (16-bit mono at the rate, gain applied) comes out with the
// monotonic clock time of its first sample. Crossing the silence level dispatches ActivityEvent.
class Microphone : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(int rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(double silenceLevel READ silenceLevel NOTIFY silenceChanged)
    Q_PROPERTY(int silenceTimeout READ silenceTimeout NOTIFY silenceChanged)
    Q_PROPERTY(double activityLevel READ activityLevel NOTIFY activityLevelChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(bool capturing READ isCapturing NOTIFY capturingChanged)
public:
    static constexpr int kDefaultRate = 8;     // kHz
    static constexpr double kDefaultGain = 50; // 50 leaves the level as captured
    static constexpr double kDefaultSilenceLevel = 10;
    // What a negative time-out stands for.
    static constexpr int kDefaultSilenceTimeout = 2000; // ms

    Microphone(QString name, int index, QObject* parent = nullptr);
    ~Microphone() override;

    QString name() const { return m_name; }
    int index() const { return m_index; }
    // kHz, one of 5, 8, 11, 16, 22, 44; other requests take the nearest.
    int rate() const { return m_rate; }
    void setRate(int kHz);
    // Hz of a rate in kHz (5 -> 5512, 11 -> 11025 ...).
    static int sampleRateHz(int kHz);
    int sampleRate() const { return sampleRateHz(m_rate); }

    // 0 (silent) to 100; the level is scaled by gain / 50, so 50 keeps it and 100 doubles it.
    double gain() const { return m_gain; }
    void setGain(double gain);

    // level 0 to 100: the activity level above which the microphone counts as active (0: always
    // active, 100: never). timeout: ms below it before it counts as silent again; negative means
    // the default of 2000 ms.
    void setSilenceLevel(double level, int timeoutMs = -1);
    double silenceLevel() const { return m_silenceLevel; }
    int silenceTimeout() const { return m_silenceTimeout; }

    // 0 to 100 for the last chunk; -1 while not capturing.
    double activityLevel() const { return m_activityLevel; }
    bool isActive() const { return m_active; }

    void addConsumer(QObject* consumer);
    void removeConsumer(QObject* consumer);
    bool isCapturing() const { return !m_consumers.isEmpty(); }

signals:
    void samplesCaptured(const QByteArray& pcm16Mono, int sampleRate, qint64 captureTimeMs);
    void rateChanged();
    void gainChanged();
    void silenceChanged();
    void activityLevelChanged();
    void activeChanged();
    void capturingChanged();

protected:
    virtual void startCapture() {}
    virtual void stopCapture() {}
    virtual void rateApplied() {}
    // Subclasses hand over raw 16-bit mono samples at sampleRate(); gain and activity are applied here.
    void deliverSamples(const qint16* samples, qsizetype count, qint64 captureTimeMs);

private:
    void updateActivity(double level, qint64 timeMs);
    void setActive(bool active);

    QString m_name;
    int m_index;
    int m_rate = kDefaultRate;
    double m_gain = kDefaultGain;
    double m_silenceLevel = kDefaultSilenceLevel;
    int m_silenceTimeout = kDefaultSilenceTimeout;
    double m_activityLevel = -1;
    bool m_active = false;
    qint64 m_lastLoud = 0;
    QList<QObject*> m_consumers;
};

} // namespace platform::media
