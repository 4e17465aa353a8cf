/*
 * Builds a fixed list of synthetic cameras at construction and finds them by name. The provider
 * shares ownership with its callers, so a camera handed out outlives it.
 */
#include "FakeCameraProvider.h"

#include "platform/media/SyntheticCamera.h"

namespace platform::media {

namespace {
// Reports exactly the size it was made with, even one no capture mode has (0 high, say), until a
// mode is set.
class FakeCamera : public SyntheticCamera {
public:
    FakeCamera(int index, int width, int height)
        : SyntheticCamera(QString::number(index), index), m_width(width), m_height(height) {
        setMode(width, height, fps());
        // Connected after the setMode() above, so a change signalled by that call leaves
        // m_reported true. The first later change clears it for good, and the base class's size
        // shows from then on.
        connect(this, &Camera::modeChanged, this, [this] { m_reported = false; });
    }
    int width() const override { return m_reported ? m_width : SyntheticCamera::width(); }
    int height() const override { return m_reported ? m_height : SyntheticCamera::height(); }

private:
    int m_width;
    int m_height;
    bool m_reported = true;
};
} // namespace

FakeCameraProvider::FakeCameraProvider(int count, int width, int height) {
    for (int i = 0; i < count; ++i)
        m_cameras.push_back(std::make_shared<FakeCamera>(i, width, height));
}

QStringList FakeCameraProvider::cameraNames() const {
    QStringList names;
    for (const auto& c : m_cameras)
        names << c->name();
    return names;
}

std::shared_ptr<Camera> FakeCameraProvider::camera(const QString& name) const {
    for (const auto& c : m_cameras)
        if (c->name() == name)
            return c;
    return nullptr;
}

} // namespace platform::media
