#pragma once

#include "platform/media/Camera.h"

#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QVideoSink>
#include <memory>

class QCamera;

namespace platform::media {

// A real camera through Qt Multimedia. The device delivers the native format closest to the mode;
// pictures come out at most at the mode's frame rate, and the encoder scales them to the mode's size.
class QtCamera : public Camera {
    Q_OBJECT
public:
    QtCamera(const QCameraDevice& device, int index, QObject* parent = nullptr);
    ~QtCamera() override;

    const QCameraDevice& device() const { return m_device; }

protected:
    void startCapture() override;
    void stopCapture() override;
    void modeApplied() override;

private:
    void onFrame(const QVideoFrame& frame);

    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    qint64 m_lastFrame = -1;
};

} // namespace platform::media
