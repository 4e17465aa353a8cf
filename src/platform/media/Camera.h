#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVideoFrame>

class QVideoSink;

namespace platform::media {

// A camera of the device: its capture mode (size and frame rate) and the quality its pictures are
// encoded with. It captures only while someone uses it (a publisher it is attached to, a preview),
// and hands each picture out with the monotonic clock time it was taken at.
class Camera : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(int width READ width NOTIFY modeChanged)
    Q_PROPERTY(int height READ height NOTIFY modeChanged)
    Q_PROPERTY(double fps READ fps NOTIFY modeChanged)
    Q_PROPERTY(int bandwidth READ bandwidth NOTIFY qualityChanged)
    Q_PROPERTY(int quality READ quality NOTIFY qualityChanged)
    Q_PROPERTY(
        int keyFrameInterval READ keyFrameInterval WRITE setKeyFrameInterval NOTIFY keyFrameIntervalChanged)
    Q_PROPERTY(bool capturing READ isCapturing NOTIFY capturingChanged)
public:
    // The classic client's starting settings.
    static constexpr int kDefaultWidth = 160;
    static constexpr int kDefaultHeight = 120;
    static constexpr double kDefaultFps = 15;
    static constexpr int kDefaultBandwidth = 16384; // bytes per second
    static constexpr int kDefaultQuality = 0;       // 0: whatever the bandwidth allows
    static constexpr int kDefaultKeyFrameInterval = 15;
    // Limits of a capture mode; requests outside are brought inside.
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 2048;
    static constexpr double kMinFps = 1;
    static constexpr double kMaxFps = 60;

    Camera(QString name, int index, QObject* parent = nullptr);
    ~Camera() override;

    virtual QString name() const { return m_name; }
    // Position in the device's camera list.
    int index() const { return m_index; }
    // The capture size pictures are encoded at (even numbers).
    virtual int width() const { return m_width; }
    virtual int height() const { return m_height; }
    double fps() const { return m_fps; }
    int bandwidth() const { return m_bandwidth; }
    int quality() const { return m_quality; }
    int keyFrameInterval() const { return m_keyFrameInterval; }

    // favorArea: a device without the exact mode keeps the size rather than the frame rate.
    void setMode(int width, int height, double fps, bool favorArea = true);
    // bandwidth: bytes per second, 0 = as much as the quality needs. quality: 1 (most compressed)
    // to 100 (best), 0 = as good as the bandwidth allows.
    void setQuality(int bandwidth, int quality);
    void setKeyFrameInterval(int frames);

    // Capture runs while at least one consumer uses the camera; a destroyed consumer stops using it.
    void addConsumer(QObject* consumer);
    void removeConsumer(QObject* consumer);
    bool isCapturing() const { return !m_consumers.isEmpty(); }

    // Shows every captured picture on a video surface (a preview); the preview is a consumer too.
    void addPreview(QVideoSink* sink);
    void removePreview(QVideoSink* sink);

    qint64 capturedFrames() const { return m_capturedFrames; }

signals:
    void frameCaptured(const QVideoFrame& frame, qint64 captureTimeMs);
    void modeChanged();
    void qualityChanged();
    void keyFrameIntervalChanged();
    void capturingChanged();

protected:
    virtual void startCapture() {}
    virtual void stopCapture() {}
    // The mode changed while capturing.
    virtual void modeApplied() {}
    bool favorArea() const { return m_favorArea; }
    void deliverFrame(const QVideoFrame& frame, qint64 captureTimeMs);

private:
    QString m_name;
    int m_index;
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    double m_fps = kDefaultFps;
    bool m_favorArea = true;
    int m_bandwidth = kDefaultBandwidth;
    int m_quality = kDefaultQuality;
    int m_keyFrameInterval = kDefaultKeyFrameInterval;
    QList<QObject*> m_consumers;
    QList<QPointer<QVideoSink>> m_previews;
    qint64 m_capturedFrames = 0;
};

} // namespace platform::media

namespace platform {
using media::Camera;
}
