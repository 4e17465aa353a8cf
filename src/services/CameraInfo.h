/*
 * Presents a camera to bindings and observers as plain values that stay still between refreshes.
 * Getters return the stored copies, while Refresh reads the device and announces differences
 * through the NOTIFY signals. The object shares ownership of the camera and listens to its status
 * events, if it raises any, through a recorder member.
 */
#pragma once

#include "platform/core/Observable.h"
#include "platform/media/Camera.h"
#include "services/DeviceStatusRecorder.h"

#include <QObject>
#include <QString>
#include <memory>

namespace services {

// An observable snapshot of a camera's properties, refreshed on request.
class CameraInfo : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(platform::media::Camera* _Cam READ _Cam CONSTANT)
    Q_PROPERTY(double activityLevel READ activityLevel NOTIFY activityLevelChanged)
    Q_PROPERTY(int bandwidth READ bandwidth NOTIFY bandwidthChanged)
    Q_PROPERTY(double currentFPS READ currentFPS NOTIFY currentFPSChanged)
    Q_PROPERTY(double fps READ fps NOTIFY fpsChanged)
    Q_PROPERTY(int height READ height NOTIFY heightChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    Q_PROPERTY(int keyFrameInterval READ keyFrameInterval NOTIFY keyFrameIntervalChanged)
    Q_PROPERTY(bool loopback READ loopback NOTIFY loopbackChanged)
    Q_PROPERTY(int motionLevel READ motionLevel NOTIFY motionLevelChanged)
    Q_PROPERTY(int motionTimeout READ motionTimeout NOTIFY motionTimeoutChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY mutedChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(int quality READ quality NOTIFY qualityChanged)
    Q_PROPERTY(int width READ width NOTIFY widthChanged)
    Q_PROPERTY(bool HasImage READ HasImage NOTIFY HasImageChanged)
public:
    // The device may be null: the recorder then listens to nothing and the fields keep their
    // defaults. No method exchanges it later, which fits _Cam being declared CONSTANT.
    explicit CameraInfo(std::shared_ptr<platform::media::Camera> device, QObject* parent = nullptr);
    ~CameraInfo() override;

    // Borrowed pointer, kept alive by this object; device() lets a caller hold the camera for
    // longer.
    platform::media::Camera* _Cam() const { return m_device.get(); }
    std::shared_ptr<platform::media::Camera> device() const { return m_device; }
    // This and the value getters below give the result of the last Refresh, not the device's
    // present state.
    double activityLevel() const { return m_activityLevel; }
    int bandwidth() const { return m_bandwidth; }
    double currentFPS() const { return m_currentFPS; }
    double fps() const { return m_fps; }
    int height() const { return m_height; }
    int index() const { return m_index; }
    int keyFrameInterval() const { return m_keyFrameInterval; }
    bool loopback() const { return m_loopback; }
    int motionLevel() const { return m_motionLevel; }
    int motionTimeout() const { return m_motionTimeout; }
    bool muted() const { return m_muted; }
    QString name() const { return m_name; }
    int quality() const { return m_quality; }
    int width() const { return m_width; }
    bool HasImage() const { return m_HasImage; }

    // Copies the device's properties into the fields of the same names, each only where it differs,
    // so that only changed fields notify. A property the device does not have leaves its field alone.
    void Refresh();

signals:
    // A new device property needs a field, a getter, a Q_PROPERTY line, a signal here and a step
    // in Refresh; without that step its field keeps the default.
    void activityLevelChanged();
    void bandwidthChanged();
    void currentFPSChanged();
    void fpsChanged();
    void heightChanged();
    void indexChanged();
    void keyFrameIntervalChanged();
    void loopbackChanged();
    void motionLevelChanged();
    void motionTimeoutChanged();
    void mutedChanged();
    void nameChanged();
    void qualityChanged();
    void widthChanged();
    void HasImageChanged();

private:
    // Must stay declared above the recorder: members are initialised in declaration order, and the
    // recorder's initialiser reads this pointer.
    std::shared_ptr<platform::media::Camera> m_device;
    // Destroyed before m_device, so it removes its listener while this object still holds the
    // camera.
    DeviceStatusRecorder m_statusRecorder{m_device.get()};
    double m_activityLevel = -1;
    int m_bandwidth = 0;
    double m_currentFPS = 0;
    double m_fps = 0;
    int m_height = 0;
    int m_index = -1;
    int m_keyFrameInterval = 0;
    bool m_loopback = false;
    int m_motionLevel = 0;
    int m_motionTimeout = 0;
    bool m_muted = false;
    QString m_name = QString();
    int m_quality = 0;
    int m_width = 0;
    bool m_HasImage = false;
};

} // namespace services
