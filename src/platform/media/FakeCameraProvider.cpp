#include "FakeCameraProvider.h"

namespace platform {

namespace {
class FakeCamera : public Camera {
public:
    FakeCamera(QString name, int w, int h) : m_name(std::move(name)), m_width(w), m_height(h) {}
    QString name() const override { return m_name; }
    int width() const override { return m_width; }
    int height() const override { return m_height; }

private:
    QString m_name;
    int m_width;
    int m_height;
};
} // namespace

FakeCameraProvider::FakeCameraProvider(int count, int width, int height) {
    for (int i = 0; i < count; ++i)
        m_cameras.push_back(std::make_shared<FakeCamera>(QString::number(i), width, height));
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

} // namespace platform
