#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

// Small named values that persist on the device ("screenName", "mruSites"), in an INI file
// "device.ini" in storeLocation(). Values written in this run come back as written; after a restart
// they come back as the INI format keeps them, so store texts (a number comes back as its text).
class DeviceStore {
public:
    static DeviceStore& instance();
    // Flushes and drops the instance (setStoreLocation does this).
    static void resetInstance();

    // A store on "device.ini" in the given folder (instance() uses storeLocation()).
    explicit DeviceStore(const QString& dir);
    ~DeviceStore();
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;

    QVariant value(const QString& name, const QVariant& fallback = {}) const;
    bool contains(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);
    void remove(const QString& name);
    // Writes to disk now; false (with a warning) when the file cannot be written.
    bool flush();

    QString filePath() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
