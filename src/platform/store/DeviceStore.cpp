/*
 * Keeps named values in an INI file through QSettings. Writes and removals first change the
 * QSettings object in memory; flush() forces them to disk, and the destructor calls it. The shared
 * instance is created on first use from storeLocation() and keeps that folder until it is reset.
 */
#include "DeviceStore.h"

#include "StoreLocation.h"

#include <QDebug>
#include <QDir>

namespace platform {

namespace {
std::unique_ptr<DeviceStore>& slot() {
    static std::unique_ptr<DeviceStore> store;
    return store;
}
} // namespace

DeviceStore& DeviceStore::instance() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<DeviceStore>(storeLocation());
    return *s;
}

// Destroying the store flushes it; references from an earlier instance() call are then invalid.
void DeviceStore::resetInstance() {
    slot().reset();
}

DeviceStore::DeviceStore(const QString& dir)
    : m_settings(std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("device.ini")),
                                             QSettings::IniFormat)) {
    // Creating the folder after the QSettings object is early enough, since the file is written
    // only on a later sync.
    QDir().mkpath(dir);
}

DeviceStore::~DeviceStore() {
    flush();
}

QVariant DeviceStore::value(const QString& name, const QVariant& fallback) const {
    return m_settings->value(name, fallback);
}

bool DeviceStore::contains(const QString& name) const {
    return m_settings->contains(name);
}

void DeviceStore::setValue(const QString& name, const QVariant& value) {
    m_settings->setValue(name, value);
}

void DeviceStore::remove(const QString& name) {
    m_settings->remove(name);
}

bool DeviceStore::flush() {
    m_settings->sync();
    // sync() returns nothing, so its outcome has to be read from status().
    if (m_settings->status() != QSettings::NoError) {
        qWarning().noquote() << "Device store: cannot write" << m_settings->fileName();
        return false;
    }
    return true;
}

QString DeviceStore::filePath() const {
    return m_settings->fileName();
}

} // namespace platform
