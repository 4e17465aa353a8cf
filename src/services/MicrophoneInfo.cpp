#include "services/MicrophoneInfo.h"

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

MicrophoneInfo::MicrophoneInfo(std::shared_ptr<platform::media::Microphone> device, QObject* parent)
    : QObject(parent), m_device(std::move(device)) {
    ErrorServices::guard([&] {
        if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(m_device.get()))
            dispatcher->addEventListener(platform::StatusEvent::STATUS, this,
                                         &MicrophoneInfo::onDeviceStatus);
        Refresh();
    });
}

MicrophoneInfo::~MicrophoneInfo() {
    if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(m_device.get()))
        dispatcher->removeListenersOf(this);
}

void MicrophoneInfo::onDeviceStatus(platform::StatusEvent& e) {
    ErrorServices::guard([&] { ErrorServices::RecordStatusEvent(e); });
}

void MicrophoneInfo::Refresh() {
    ErrorServices::guard([&] {
        const QObject* d = m_device.get();
        if (double v{}; readProperty(d, "activityLevel", v))
            writeProperty(this, m_activityLevel, v, "activityLevel", &MicrophoneInfo::activityLevelChanged);
        if (double v{}; readProperty(d, "gain", v))
            writeProperty(this, m_gain, v, "gain", &MicrophoneInfo::gainChanged);
        if (int v{}; readProperty(d, "index", v))
            writeProperty(this, m_index, v, "index", &MicrophoneInfo::indexChanged);
        if (bool v{}; readProperty(d, "muted", v))
            writeProperty(this, m_muted, v, "muted", &MicrophoneInfo::mutedChanged);
        if (QString v{}; readProperty(d, "name", v))
            writeProperty(this, m_name, v, "name", &MicrophoneInfo::nameChanged);
        if (int v{}; readProperty(d, "rate", v))
            writeProperty(this, m_rate, v, "rate", &MicrophoneInfo::rateChanged);
        if (double v{}; readProperty(d, "silenceLevel", v))
            writeProperty(this, m_silenceLevel, v, "silenceLevel", &MicrophoneInfo::silenceLevelChanged);
        if (int v{}; readProperty(d, "silenceTimeout", v))
            writeProperty(this, m_silenceTimeout, v, "silenceTimeout",
                          &MicrophoneInfo::silenceTimeoutChanged);
        if (bool v{}; readProperty(d, "echoSuppression", v))
            writeProperty(this, m_useEchoSupression, v, "useEchoSupression",
                          &MicrophoneInfo::useEchoSupressionChanged);
    });
}

void MicrophoneInfo::setLoopBack(bool value) {
    ErrorServices::guard([&] {
        // A device that offers loop-back is switched as the older service did: on twice, then off
        // for false.
        QObject* d = m_device.get();
        if (d && d->metaObject()->indexOfMethod("setLoopBack(bool)") >= 0) {
            QMetaObject::invokeMethod(d, "setLoopBack", Q_ARG(bool, true));
            QMetaObject::invokeMethod(d, "setLoopBack", Q_ARG(bool, true));
            if (!value)
                QMetaObject::invokeMethod(d, "setLoopBack", Q_ARG(bool, false));
        }
        writeProperty(this, m_loopBack, value, "loopBack", &MicrophoneInfo::loopBackChanged);
    });
}

} // namespace services
