#pragma once

#include "platform/core/Timer.h"
#include "platform/media/Camera.h"

namespace platform::media {

// The camera of a machine without one: a moving test picture with a frame counter, the time of day
// and a FrameStamp of the capture time, painted at the capture mode's size and frame rate on the
// platform clock (so tests run it in virtual time).
class SyntheticCamera : public Camera {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Synthetic Camera");

    explicit SyntheticCamera(QString name = kName, int index = 0, QObject* parent = nullptr);
    ~SyntheticCamera() override;

    // Paints the picture of frame `number` taken at `wallClockMs`; also used by benchmarks and tests.
    static QVideoFrame paintFrame(const QSize& size, qint64 number, qint64 wallClockMs, const QString& title);

protected:
    void startCapture() override;
    void stopCapture() override;
    void modeApplied() override;

private:
    void tick();

    Timer m_timer;
    qint64 m_frameNumber = 0;
};

} // namespace platform::media
