/*
 * Lists capture devices and makes the objects for them, asking Qt anew on each call instead of
 * keeping a list. camera() and microphone() take the same path: the text is resolved to an index
 * into the names, the index to a device id, and the id to an object that is still alive or newly
 * made. The names and the device list have the same order, which is what lets one index serve
 * both. The hashes hold weak pointers, so the callers own the devices.
 */
#include "platform/media/MediaDevices.h"

#include "platform/media/QtCamera.h"
#include "platform/media/QtMicrophone.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/media/SyntheticMicrophone.h"

#include <QMediaDevices>

namespace platform::media {

namespace {
const QByteArray kSyntheticId = QByteArrayLiteral("synthetic");

// A missing Qt Multimedia backend must not take the synthetic devices with it.
QList<QCameraDevice> realCameras(MediaDevices::Source source) {
    return source == MediaDevices::Source::Automatic ? QMediaDevices::videoInputs() : QList<QCameraDevice>{};
}
QList<QAudioDevice> realMicrophones(MediaDevices::Source source) {
    return source == MediaDevices::Source::Automatic ? QMediaDevices::audioInputs() : QList<QAudioDevice>{};
}
} // namespace

MediaDevices::MediaDevices(Source source, QObject* parent) : QObject(parent), m_source(source) {
    // With SyntheticOnly no QMediaDevices object is made, so devicesChanged() is not emitted from
    // here.
    if (source == Source::Automatic) {
        m_devices = new QMediaDevices(this);
        connect(m_devices, &QMediaDevices::videoInputsChanged, this, &MediaDevices::devicesChanged);
        connect(m_devices, &QMediaDevices::audioInputsChanged, this, &MediaDevices::devicesChanged);
    }
}

MediaDevices::~MediaDevices() = default;

bool MediaDevices::hasRealCameras() const {
    return !realCameras(m_source).isEmpty();
}

bool MediaDevices::hasRealMicrophones() const {
    return !realMicrophones(m_source).isEmpty();
}

QStringList MediaDevices::cameraNames() const {
    const auto devices = realCameras(m_source);
    if (devices.isEmpty())
        return {SyntheticCamera::kName};
    QStringList names;
    for (const auto& d : devices)
        names << d.description();
    return names;
}

QStringList MediaDevices::microphoneNames() const {
    const auto devices = realMicrophones(m_source);
    if (devices.isEmpty())
        return {SyntheticMicrophone::kName};
    QStringList names;
    for (const auto& d : devices)
        names << d.description();
    return names;
}

QString MediaDevices::defaultCameraName() const {
    if (realCameras(m_source).isEmpty())
        return SyntheticCamera::kName;
    const auto d = QMediaDevices::defaultVideoInput();
    // Without a platform default the first listed device serves.
    return d.isNull() ? cameraNames().value(0) : d.description();
}

QString MediaDevices::defaultMicrophoneName() const {
    if (realMicrophones(m_source).isEmpty())
        return SyntheticMicrophone::kName;
    const auto d = QMediaDevices::defaultAudioInput();
    return d.isNull() ? microphoneNames().value(0) : d.description();
}

// Returns the index in names, or -1 when nothing fits. With the names "Cam A" and "1", the text
// "1" gives index 1 by name and "0" gives index 0 by position. If two devices share a name, the
// first is found and the other is reached by its position.
int MediaDevices::indexOf(const QStringList& names, const QString& nameOrPosition,
                          const QString& defaultName) const {
    const QString& wanted = nameOrPosition.isEmpty() ? defaultName : nameOrPosition;
    bool isNumber = false;
    const int position = wanted.toInt(&isNumber);
    // A name is matched before a position, so a device really called "1" is found by its name.
    const int byName = int(names.indexOf(wanted));
    if (byName >= 0)
        return byName;
    if (isNumber && position >= 0 && position < names.size())
        return position;
    return -1;
}

std::shared_ptr<Camera> MediaDevices::camera(const QString& nameOrPosition) const {
    const auto devices = realCameras(m_source);
    const int i = indexOf(cameraNames(), nameOrPosition, defaultCameraName());
    if (i < 0)
        return nullptr;
    // With no real devices the only name is the synthetic one, so i is 0 here and devices must not
    // be indexed.
    const QByteArray id = devices.isEmpty() ? kSyntheticId : devices[i].id();
    // An id never seen gives an empty weak pointer and a released device an expired one; both lock
    // to null, and the insert below replaces the old entry. Going by id keeps the object the same
    // when the list order changes.
    if (auto existing = m_cameras.value(id).lock())
        return existing;
    std::shared_ptr<Camera> made;
    if (devices.isEmpty())
        made = std::make_shared<SyntheticCamera>();
    else
        made = std::make_shared<QtCamera>(devices[i], i);
    m_cameras.insert(id, made);
    return made;
}

std::shared_ptr<Microphone> MediaDevices::microphone(const QString& nameOrPosition) const {
    const auto devices = realMicrophones(m_source);
    const int i = indexOf(microphoneNames(), nameOrPosition, defaultMicrophoneName());
    if (i < 0)
        return nullptr;
    // Same lookup as in camera(), with a hash of its own, so both kinds can use the synthetic id.
    const QByteArray id = devices.isEmpty() ? kSyntheticId : devices[i].id();
    if (auto existing = m_microphones.value(id).lock())
        return existing;
    std::shared_ptr<Microphone> made;
    if (devices.isEmpty())
        made = std::make_shared<SyntheticMicrophone>();
    else
        made = std::make_shared<QtMicrophone>(devices[i], i);
    m_microphones.insert(id, made);
    return made;
}

} // namespace platform::media
