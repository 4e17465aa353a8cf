#pragma once

#include "platform/amf/Value.h"
#include "platform/core/ChainWatcher.h"
#include "platform/core/Observable.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/Microphone.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform::media {
class MediaDevices;
}
namespace platform::rtmp {
class NetStream;
}

namespace roomapi {

class HalvexAPI;

// The user's one published stream on the room connection:
//
//   "Not Connected" --connection up--> "Not Publishing" --Publish--> "Publishing"
//         ^---------- connection down -------------'    <--Unpublish--'
//
// The stream is made when the connection comes up, publishes under the default queue's stream
// name in "append" mode on the server's "Publish" and stops on "Unpublish"; the same stream serves
// the next "Publish". Mic and Cam are attached to the media publisher while connected; they
// capture only while publishing. The microphone's gain follows the member's own Volume.
class PublishingServices : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString State READ State NOTIFY StateChanged)
    Q_PROPERTY(bool IsPublishing READ IsPublishing NOTIFY StateChanged)
    Q_PROPERTY(platform::media::Microphone* Mic READ Mic WRITE setMic NOTIFY MicChanged)
    Q_PROPERTY(platform::media::Camera* Cam READ Cam WRITE setCam NOTIFY CamChanged)
    Q_PROPERTY(int MicRate READ MicRate WRITE setMicRate NOTIFY MicRateChanged)
    Q_PROPERTY(
        double MicSilenceLevel READ MicSilenceLevel WRITE setMicSilenceLevel NOTIFY MicSilenceLevelChanged)
    Q_PROPERTY(int MicSilenceTimeout READ MicSilenceTimeout WRITE setMicSilenceTimeout NOTIFY
                   MicSilenceTimeoutChanged)
    Q_PROPERTY(int VideoFPS READ VideoFPS WRITE setVideoFPS NOTIFY VideoFPSChanged)
    Q_PROPERTY(int VideoBandwidth READ VideoBandwidth WRITE setVideoBandwidth NOTIFY VideoBandwidthChanged)
    Q_PROPERTY(int VideoQuality READ VideoQuality WRITE setVideoQuality NOTIFY VideoQualityChanged)
    Q_PROPERTY(int VideoWidth READ VideoWidth WRITE setVideoWidth NOTIFY VideoWidthChanged)
    Q_PROPERTY(int VideoHeight READ VideoHeight WRITE setVideoHeight NOTIFY VideoHeightChanged)
    Q_PROPERTY(bool VideoFavorArea READ VideoFavorArea WRITE setVideoFavorArea NOTIFY VideoFavorAreaChanged)
    Q_PROPERTY(double cameraAspectRatio READ cameraAspectRatio WRITE setCameraAspectRatio NOTIFY
                   cameraAspectRatioChanged)
    Q_PROPERTY(platform::media::MediaPublisher* publisher READ publisher CONSTANT)
public:
    static inline const QString NOT_CONNECTED = QStringLiteral("Not Connected");
    static inline const QString NOT_PUBLISHING = QStringLiteral("Not Publishing");
    static inline const QString PUBLISHING = QStringLiteral("Publishing");
    static inline const QString PUBLISH_MODE = QStringLiteral("append");

    // The device's names of one kind, in the platform's order, and which one is its default.
    struct DeviceNames {
        QStringList names;
        QString defaultName;
    };
    using DeviceLister = std::function<DeviceNames()>;

    explicit PublishingServices(HalvexAPI& api);
    ~PublishingServices() override;

    const QString& State() const { return m_state; }
    bool IsPublishing() const { return m_state == PUBLISHING; }

    platform::media::Microphone* Mic() const { return m_mic.get(); }
    platform::media::Camera* Cam() const { return m_cam.get(); }
    // The rate and silence settings are applied at this write only.
    void setMic(std::shared_ptr<platform::media::Microphone> mic);
    void setCam(std::shared_ptr<platform::media::Camera> cam);
    // From QML or a caller that keeps the device alive itself (not owned).
    void setMic(platform::media::Microphone* mic);
    void setCam(platform::media::Camera* cam);

    int MicRate() const { return m_micRate; }
    void setMicRate(int kHz);
    double MicSilenceLevel() const { return m_micSilenceLevel; }
    void setMicSilenceLevel(double level);
    int MicSilenceTimeout() const { return m_micSilenceTimeout; }
    void setMicSilenceTimeout(int ms);
    // Held for the camera display; applied to nothing here.
    int VideoFPS() const { return m_videoFPS; }
    void setVideoFPS(int fps);
    int VideoBandwidth() const { return m_videoBandwidth; }
    void setVideoBandwidth(int bandwidth);
    int VideoQuality() const { return m_videoQuality; }
    void setVideoQuality(int quality);
    int VideoWidth() const { return m_videoWidth; }
    void setVideoWidth(int width);
    int VideoHeight() const { return m_videoHeight; }
    void setVideoHeight(int height);
    bool VideoFavorArea() const { return m_videoFavorArea; }
    void setVideoFavorArea(bool favor);
    double cameraAspectRatio() const { return m_cameraAspectRatio; }
    void setCameraAspectRatio(double ratio);

    // Sends "onVideoInfo" with `info` on the published stream; false (and nothing sent) unless
    // publishing and `info` is an object.
    bool SendMetaData(const platform::amf::Value& info);

    // The server's commands.
    void Publish();
    void Unpublish();
    // "UpdateMicList" then "UpdateCamList", each {Name, Selected} per device name.
    void SendMicAndCamList();
    // The session switches cameras; nothing here.
    void switchCamera() {}

    // Where the device names come from; by default the platform's media devices.
    void setMicrophoneLister(DeviceLister lister) { m_micLister = std::move(lister); }
    void setCameraLister(DeviceLister lister) { m_camLister = std::move(lister); }

    platform::media::MediaPublisher* publisher() const { return m_publisher.get(); }
    // The published stream while connected, else null.
    platform::rtmp::NetStream* stream() const { return m_stream.data(); }

signals:
    void StateChanged();
    void MicChanged();
    void CamChanged();
    void MicRateChanged();
    void MicSilenceLevelChanged();
    void MicSilenceTimeoutChanged();
    void VideoFPSChanged();
    void VideoBandwidthChanged();
    void VideoQualityChanged();
    void VideoWidthChanged();
    void VideoHeightChanged();
    void VideoFavorAreaChanged();
    void cameraAspectRatioChanged();

private:
    void onConnectedChanged(bool connected);
    void makeStream();
    void dropStream();
    void endPublication();
    void setState(const QString& state);
    void applyVolume(const QVariant& volume);
    bool streamUsable() const;
    platform::media::MediaDevices& devices();
    QList<platform::amf::Value> deviceEntries(const DeviceNames& names, const QString& attached) const;

    HalvexAPI& m_api;
    QString m_state = NOT_CONNECTED;
    std::shared_ptr<platform::media::Microphone> m_mic;
    std::shared_ptr<platform::media::Camera> m_cam;
    int m_micRate = 11;
    double m_micSilenceLevel = 0;
    int m_micSilenceTimeout = -1;
    int m_videoFPS = 8;
    int m_videoBandwidth = 0;
    int m_videoQuality = 90;
    int m_videoWidth = 1000;
    int m_videoHeight = 750;
    bool m_videoFavorArea = true;
    double m_cameraAspectRatio = 1;

    std::unique_ptr<platform::media::MediaPublisher> m_publisher;
    QPointer<platform::rtmp::NetStream> m_stream;
    std::unique_ptr<platform::media::MediaDevices> m_devices;
    DeviceLister m_micLister;
    DeviceLister m_camLister;
    platform::WatcherList m_watchers;
};

} // namespace roomapi
