#pragma once

#include <QObject>
#include <QVariant>

namespace platform {
class EventDispatcher;
class StatusEvent;
} // namespace platform

namespace services {

// Records a device's status events through the error services for as long as it lives; devices
// that raise no events (the camera) are simply not listened to.
class DeviceStatusRecorder {
public:
    explicit DeviceStatusRecorder(QObject* device);
    ~DeviceStatusRecorder();
    DeviceStatusRecorder(const DeviceStatusRecorder&) = delete;
    DeviceStatusRecorder& operator=(const DeviceStatusRecorder&) = delete;

private:
    void onStatus(platform::StatusEvent& e);
    platform::EventDispatcher* m_dispatcher = nullptr;
};

// The device's property of that name, converted to the field's type; false when it has none.
template <class T> bool readDeviceProperty(const QObject* device, const char* name, T& out) {
    const QVariant v = device ? device->property(name) : QVariant();
    if (!v.isValid() || !v.canConvert<T>())
        return false;
    out = v.value<T>();
    return true;
}

} // namespace services
