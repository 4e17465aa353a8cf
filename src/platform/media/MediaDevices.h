#pragma once

#include "platform/media/CameraProvider.h"
#include "platform/media/Microphone.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>

class QMediaDevices;

namespace platform::media {

// The device's cameras and microphones by name, through Qt Multimedia, in the platform's order.
// A kind the machine has none of is stood in for by one synthetic device ("Synthetic Camera", a
// test picture; "Synthetic Microphone", a tone), so every path runs on any machine. Devices are
// looked up by position ("0", "1", ...), by name, or (empty text) as the default; the same name gives
// the same object while anyone holds it.
class MediaDevices : public QObject, public CameraProvider {
    Q_OBJECT
    Q_PROPERTY(QStringList cameraNames READ cameraNames NOTIFY devicesChanged)
    Q_PROPERTY(QStringList microphoneNames READ microphoneNames NOTIFY devicesChanged)
    Q_PROPERTY(QString defaultCameraName READ defaultCameraName NOTIFY devicesChanged)
    Q_PROPERTY(QString defaultMicrophoneName READ defaultMicrophoneName NOTIFY devicesChanged)
public:
    enum class Source {
        Automatic,     // real devices where there are any, synthetic ones for a kind without
        SyntheticOnly, // the synthetic devices only, whatever the machine has
    };

    explicit MediaDevices(Source source = Source::Automatic, QObject* parent = nullptr);
    ~MediaDevices() override;

    Source source() const { return m_source; }

    QStringList cameraNames() const override;
    std::shared_ptr<Camera> camera(const QString& nameOrPosition) const override;
    QString defaultCameraName() const;
    std::shared_ptr<Camera> defaultCamera() const { return camera({}); }
    bool hasRealCameras() const;

    QStringList microphoneNames() const;
    std::shared_ptr<Microphone> microphone(const QString& nameOrPosition = {}) const;
    QString defaultMicrophoneName() const;
    std::shared_ptr<Microphone> defaultMicrophone() const { return microphone({}); }
    bool hasRealMicrophones() const;

signals:
    void devicesChanged();

private:
    int indexOf(const QStringList& names, const QString& nameOrPosition, const QString& defaultName) const;

    Source m_source;
    QMediaDevices* m_devices = nullptr;
    // By device id; weak, so a device nobody holds is let go.
    mutable QHash<QByteArray, std::weak_ptr<Camera>> m_cameras;
    mutable QHash<QByteArray, std::weak_ptr<Microphone>> m_microphones;
};

} // namespace platform::media
