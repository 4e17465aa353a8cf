/*
 * Keeps a camera's settings within limits and runs capture only while it has consumers. Setters
 * signal only real changes. The first consumer starts capture and the last one to leave stops it;
 * previews are consumers that also receive each picture directly from deliverFrame().
 */
#include "platform/media/Camera.h"

#include <QVideoSink>
#include <algorithm>
#include <cmath>

namespace platform::media {

Camera::Camera(QString name, int index, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_index(index) {}

Camera::~Camera() = default;

// Clamping comes before rounding down to even. Both size limits are even, so the result stays
// within them: 161 by 5000 becomes 160 by 2048.
void Camera::setMode(int width, int height, double fps, bool favorArea) {
    // Encoders take even sizes (4:2:0 chroma); NaN or zero rates fall back to the default.
    const int w = std::clamp(width, kMinSide, kMaxSide) & ~1;
    const int h = std::clamp(height, kMinSide, kMaxSide) & ~1;
    const double f = std::isfinite(fps) && fps > 0 ? std::clamp(fps, kMinFps, kMaxFps) : kDefaultFps;
    m_favorArea = favorArea;
    if (w == m_width && h == m_height && f == m_fps)
        return;
    m_width = w;
    m_height = h;
    m_fps = f;
    if (isCapturing())
        modeApplied();
    emit modeChanged();
}

void Camera::setQuality(int bandwidth, int quality) {
    const int b = std::max(0, bandwidth);
    const int q = std::clamp(quality, 0, 100);
    if (b == m_bandwidth && q == m_quality)
        return;
    m_bandwidth = b;
    m_quality = q;
    emit qualityChanged();
}

void Camera::setKeyFrameInterval(int frames) {
    const int k = std::clamp(frames, 1, 300);
    if (k == m_keyFrameInterval)
        return;
    m_keyFrameInterval = k;
    emit keyFrameIntervalChanged();
}

void Camera::addConsumer(QObject* consumer) {
    if (!consumer || m_consumers.contains(consumer))
        return;
    // Added before startCapture(), so isCapturing() is already true while capture starts.
    m_consumers.append(consumer);
    connect(consumer, &QObject::destroyed, this, [this, consumer] { removeConsumer(consumer); });
    if (m_consumers.size() == 1) {
        startCapture();
        emit capturingChanged();
    }
}

void Camera::removeConsumer(QObject* consumer) {
    if (!m_consumers.removeOne(consumer))
        return;
    // Without this, a consumer that leaves and returns would be connected twice.
    disconnect(consumer, &QObject::destroyed, this, nullptr);
    if (m_consumers.isEmpty()) {
        stopCapture();
        emit capturingChanged();
    }
}

void Camera::addPreview(QVideoSink* sink) {
    if (!sink)
        return;
    for (const auto& p : m_previews)
        if (p == sink)
            return;
    m_previews.append(sink);
    addConsumer(sink);
}

void Camera::removePreview(QVideoSink* sink) {
    // Also clears entries whose sink has been destroyed. Such a sink has already left as a
    // consumer through its destroyed signal, and deliverFrame() skips its null pointer.
    m_previews.removeIf([sink](const QPointer<QVideoSink>& p) { return p.isNull() || p == sink; });
    removeConsumer(sink);
}

void Camera::deliverFrame(const QVideoFrame& frame, qint64 captureTimeMs) {
    ++m_capturedFrames;
    for (const auto& p : m_previews)
        if (p)
            p->setVideoFrame(frame);
    emit frameCaptured(frame, captureTimeMs);
}

} // namespace platform::media
