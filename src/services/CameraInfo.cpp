/*
 * Copies a camera's properties by name into fields that can be observed. The constructor takes a
 * first reading, and later ones happen only when Refresh is called. Each step pairs
 * readDeviceProperty, which tells whether the device has a usable value, with writeProperty, which
 * gets the field, its name and its change signal.
 */
#include "services/CameraInfo.h"

#include "services/ErrorServices.h"

#include <QVariant>

namespace services {

CameraInfo::CameraInfo(std::shared_ptr<platform::media::Camera> device, QObject* parent)
    : QObject(parent), m_device(std::move(device)) {
    // Runs before a caller can connect to the signals, so the first values have to be read through
    // the getters. An error raised here leaves the constructor, and no object is created.
    Refresh();
}

CameraInfo::~CameraInfo() = default;

void CameraInfo::Refresh() {
    ErrorServices::guard([&] {
        // With no device every read below returns false and the fields keep their initial values,
        // for example -1 for the index and 0 for the width.
        const QObject* d = m_device.get();
        // Property names are looked up at run time: a misspelt one compiles, reads as invalid and
        // leaves its field unchanged.
        if (double v{}; readDeviceProperty(d, "activityLevel", v))
            writeProperty(this, m_activityLevel, v, "activityLevel", &CameraInfo::activityLevelChanged);
        if (int v{}; readDeviceProperty(d, "bandwidth", v))
            writeProperty(this, m_bandwidth, v, "bandwidth", &CameraInfo::bandwidthChanged);
        if (double v{}; readDeviceProperty(d, "currentFPS", v))
            writeProperty(this, m_currentFPS, v, "currentFPS", &CameraInfo::currentFPSChanged);
        if (double v{}; readDeviceProperty(d, "fps", v))
            writeProperty(this, m_fps, v, "fps", &CameraInfo::fpsChanged);
        if (int v{}; readDeviceProperty(d, "height", v))
            writeProperty(this, m_height, v, "height", &CameraInfo::heightChanged);
        if (int v{}; readDeviceProperty(d, "index", v))
            writeProperty(this, m_index, v, "index", &CameraInfo::indexChanged);
        if (int v{}; readDeviceProperty(d, "keyFrameInterval", v))
            writeProperty(this, m_keyFrameInterval, v, "keyFrameInterval",
                          &CameraInfo::keyFrameIntervalChanged);
        if (bool v{}; readDeviceProperty(d, "loopback", v))
            writeProperty(this, m_loopback, v, "loopback", &CameraInfo::loopbackChanged);
        if (int v{}; readDeviceProperty(d, "motionLevel", v))
            writeProperty(this, m_motionLevel, v, "motionLevel", &CameraInfo::motionLevelChanged);
        if (int v{}; readDeviceProperty(d, "motionTimeout", v))
            writeProperty(this, m_motionTimeout, v, "motionTimeout", &CameraInfo::motionTimeoutChanged);
        if (bool v{}; readDeviceProperty(d, "muted", v))
            writeProperty(this, m_muted, v, "muted", &CameraInfo::mutedChanged);
        if (QString v{}; readDeviceProperty(d, "name", v))
            writeProperty(this, m_name, v, "name", &CameraInfo::nameChanged);
        if (int v{}; readDeviceProperty(d, "quality", v))
            writeProperty(this, m_quality, v, "quality", &CameraInfo::qualityChanged);
        if (int v{}; readDeviceProperty(d, "width", v))
            writeProperty(this, m_width, v, "width", &CameraInfo::widthChanged);
    });
}

} // namespace services
