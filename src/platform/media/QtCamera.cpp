#include "platform/media/QtCamera.h"

#include "platform/core/Clock.h"
#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"

#include <QCamera>
#include <cmath>
#include <limits>

namespace platform::media {

namespace {
// The native format nearest the requested mode: by area (or by frame rate without favorArea), then
// by the other; pixel formats the encoder converts anyway do not matter.
QCameraFormat nearestFormat(const QCameraDevice& device, QSize size, double fps, bool favorArea) {
    QCameraFormat best;
    double bestScore = std::numeric_limits<double>::max();
    const double area = double(size.width()) * size.height();
    for (const auto& f : device.videoFormats()) {
        const double areaDiff =
            std::abs(double(f.resolution().width()) * f.resolution().height() - area) / area;
        const double rate = std::clamp(double(fps), double(f.minFrameRate()), double(f.maxFrameRate()));
        const double fpsDiff = std::abs(rate - fps) / fps;
        const double score = favorArea ? areaDiff * 10 + fpsDiff : fpsDiff * 10 + areaDiff;
        if (score < bestScore) {
            bestScore = score;
            best = f;
        }
    }
    return best;
}
} // namespace

QtCamera::QtCamera(const QCameraDevice& device, int index, QObject* parent)
    : Camera(device.description(), index, parent), m_device(device) {
    m_session.setVideoSink(&m_sink);
    // The backend may set frames from its own thread; pictures are handed out on the event loop.
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &QtCamera::onFrame, Qt::QueuedConnection);
}

QtCamera::~QtCamera() {
    stopCapture();
}

void QtCamera::startCapture() {
    m_camera = std::make_unique<QCamera>(m_device);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
        qCWarning(lcMedia) << "camera" << name() << "failed:" << text;
    });
    const auto format = nearestFormat(m_device, QSize(width(), height()), fps(), favorArea());
    if (!format.isNull())
        m_camera->setCameraFormat(format);
    m_session.setCamera(m_camera.get());
    m_lastFrame = -1;
    m_camera->start();
}

void QtCamera::stopCapture() {
    if (!m_camera)
        return;
    m_camera->stop();
    m_session.setCamera(nullptr);
    m_camera.reset();
}

void QtCamera::modeApplied() {
    stopCapture();
    startCapture();
}

void QtCamera::onFrame(const QVideoFrame& frame) {
    guarded("QtCamera frame", [&] {
        if (!m_camera || !frame.isValid())
            return;
        const qint64 now = Clock::instance().elapsed();
        // Devices often run faster than the mode asks; keep to the mode's rate (with some slack
        // for jitter so a 30 fps device gives 15 fps, not 10).
        if (m_lastFrame >= 0 && now - m_lastFrame < 0.8 * 1000.0 / fps())
            return;
        m_lastFrame = now;
        deliverFrame(frame, now);
    });
}

} // namespace platform::media
