#pragma once

#include "platform/core/Observable.h"
#include "platform/media/Microphone.h"
#include "services/DeviceStatusRecorder.h"

#include <QObject>
#include <QString>
#include <memory>

namespace services {

// An observable snapshot of a microphone's properties, refreshed on request.
class MicrophoneInfo : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(platform::media::Microphone* _Mic READ _Mic CONSTANT)
    Q_PROPERTY(double activityLevel READ activityLevel NOTIFY activityLevelChanged)
    Q_PROPERTY(double gain READ gain NOTIFY gainChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(int rate READ rate NOTIFY rateChanged)
    Q_PROPERTY(double silenceLevel READ silenceLevel NOTIFY silenceLevelChanged)
    Q_PROPERTY(int silenceTimeout READ silenceTimeout NOTIFY silenceTimeoutChanged)
    Q_PROPERTY(bool useEchoSupression READ useEchoSupression NOTIFY useEchoSupressionChanged)
    Q_PROPERTY(bool HasAudio READ HasAudio NOTIFY HasAudioChanged)
    Q_PROPERTY(bool loopBack READ loopBack NOTIFY loopBackChanged)
public:
    explicit MicrophoneInfo(std::shared_ptr<platform::media::Microphone> device, QObject* parent = nullptr);
    ~MicrophoneInfo() override;

    platform::media::Microphone* _Mic() const { return m_device.get(); }
    std::shared_ptr<platform::media::Microphone> device() const { return m_device; }
    double activityLevel() const { return m_activityLevel; }
    double gain() const { return m_gain; }
    int index() const { return m_index; }
    bool muted() const { return m_muted; }
    QString name() const { return m_name; }
    int rate() const { return m_rate; }
    double silenceLevel() const { return m_silenceLevel; }
    int silenceTimeout() const { return m_silenceTimeout; }
    bool useEchoSupression() const { return m_useEchoSupression; }
    bool HasAudio() const { return m_HasAudio; }
    bool loopBack() const { return m_loopBack; }
    // Switches the microphone's loop-back on twice, and off again for false; loopBack then reads value.
    void setLoopBack(bool value);

    // Copies the device's properties into the fields of the same names, each only where it differs,
    // so that only changed fields notify. A property the device does not have leaves its field alone.
    void Refresh();

signals:
    void activityLevelChanged();
    void gainChanged();
    void indexChanged();
    void mutedChanged();
    void nameChanged();
    void rateChanged();
    void silenceLevelChanged();
    void silenceTimeoutChanged();
    void useEchoSupressionChanged();
    void HasAudioChanged();
    void loopBackChanged();

private:
    std::shared_ptr<platform::media::Microphone> m_device;
    DeviceStatusRecorder m_statusRecorder{m_device.get()};
    double m_activityLevel = -1;
    double m_gain = 0;
    int m_index = -1;
    bool m_muted = false;
    QString m_name = QString();
    int m_rate = 0;
    double m_silenceLevel = 0;
    int m_silenceTimeout = 0;
    bool m_useEchoSupression = false;
    bool m_HasAudio = false;
    bool m_loopBack = false;
};

} // namespace services
