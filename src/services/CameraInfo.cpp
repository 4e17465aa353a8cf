#include "services/CameraInfo.h"

#include "platform/core/ErrorEvents.h"
#include "services/ErrorServices.h"

#include <QVariant>

namespace services {

namespace {
// The device's property of that name, converted to the field's type; false when it has none.
template <class T> bool readProperty(const QObject* device, const char* name, T& out) {
    const QVariant v = device ? device->property(name) : QVariant();
    if (!v.isValid() || !v.canConvert<T>())
        return false;
    out = v.value<T>();
    return true;
}
} // namespace

CameraInfo::CameraInfo(std::shared_ptr<platform::media::Camera> device, QObject* parent)
    : QObject(parent), m_device(std::move(device)) {
    ErrorServices::guard([&] {
        if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(m_device.get()))
            dispatcher->addEventListener(platform::StatusEvent::STATUS, this, &CameraInfo::onDeviceStatus);
        Refresh();
    });
}

CameraInfo::~CameraInfo() {
    if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(m_device.get()))
        dispatcher->removeListenersOf(this);
}

void CameraInfo::onDeviceStatus(platform::StatusEvent& e) {
    ErrorServices::guard([&] { ErrorServices::RecordStatusEvent(e); });
}

void CameraInfo::Refresh() {
    ErrorServices::guard([&] {
        const QObject* d = m_device.get();
        if (double v{}; readProperty(d, "activityLevel", v))
            writeProperty(this, m_activityLevel, v, "activityLevel", &CameraInfo::activityLevelChanged);
        if (int v{}; readProperty(d, "bandwidth", v))
            writeProperty(this, m_bandwidth, v, "bandwidth", &CameraInfo::bandwidthChanged);
        if (double v{}; readProperty(d, "currentFPS", v))
            writeProperty(this, m_currentFPS, v, "currentFPS", &CameraInfo::currentFPSChanged);
        if (double v{}; readProperty(d, "fps", v))
            writeProperty(this, m_fps, v, "fps", &CameraInfo::fpsChanged);
        if (int v{}; readProperty(d, "height", v))
            writeProperty(this, m_height, v, "height", &CameraInfo::heightChanged);
        if (int v{}; readProperty(d, "index", v))
            writeProperty(this, m_index, v, "index", &CameraInfo::indexChanged);
        if (int v{}; readProperty(d, "keyFrameInterval", v))
            writeProperty(this, m_keyFrameInterval, v, "keyFrameInterval",
                          &CameraInfo::keyFrameIntervalChanged);
        if (bool v{}; readProperty(d, "loopback", v))
            writeProperty(this, m_loopback, v, "loopback", &CameraInfo::loopbackChanged);
        if (int v{}; readProperty(d, "motionLevel", v))
            writeProperty(this, m_motionLevel, v, "motionLevel", &CameraInfo::motionLevelChanged);
        if (int v{}; readProperty(d, "motionTimeout", v))
            writeProperty(this, m_motionTimeout, v, "motionTimeout", &CameraInfo::motionTimeoutChanged);
        if (bool v{}; readProperty(d, "muted", v))
            writeProperty(this, m_muted, v, "muted", &CameraInfo::mutedChanged);
        if (QString v{}; readProperty(d, "name", v))
            writeProperty(this, m_name, v, "name", &CameraInfo::nameChanged);
        if (int v{}; readProperty(d, "quality", v))
            writeProperty(this, m_quality, v, "quality", &CameraInfo::qualityChanged);
        if (int v{}; readProperty(d, "width", v))
            writeProperty(this, m_width, v, "width", &CameraInfo::widthChanged);
    });
}

} // namespace services
