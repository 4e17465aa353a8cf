#pragma once

#include <QSettings>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace platform {

// The local shared store: named records of fields ("HXRoomUserSettings" with its "SessionID"), kept
// in "shared.ini" in storeLocation(). Each record is stored whole, so field types survive a restart.
class SharedStore {
public:
    static SharedStore& instance();
    // Flushes and drops the instance (setStoreLocation does this).
    static void resetInstance();

    explicit SharedStore(const QString& dir);
    ~SharedStore();
    SharedStore(const SharedStore&) = delete;
    SharedStore& operator=(const SharedStore&) = delete;

    // The record's fields; empty for a record never written.
    QVariantMap record(const QString& name) const;
    void setRecord(const QString& name, const QVariantMap& fields);
    void removeRecord(const QString& name);
    bool flush();

    QString filePath() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
