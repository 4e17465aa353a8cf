/*
 * Stores each record as a single map value under one encoded key in an INI file. Reading, writing
 * and removing all build the key with keyFor(), so they agree on where a record lives. Changes
 * stay in QSettings until a sync, which flush() and the destructor force.
 */
#include "SharedStore.h"

#include "StoreLocation.h"

#include <QDebug>
#include <QDir>
#include <QUrl>

namespace platform {

namespace {
std::unique_ptr<SharedStore>& slot() {
    static std::unique_ptr<SharedStore> store;
    return store;
}

// Record names are keys of one INI section; "/" would make QSettings read them as groups.
QString keyFor(const QString& name) {
    // "a/b" becomes "a%2Fb". The encoded form is pure ASCII, so the Latin-1 conversion loses
    // nothing, even for accented names.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}
} // namespace

SharedStore& SharedStore::instance() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<SharedStore>(storeLocation());
    return *s;
}

void SharedStore::resetInstance() {
    slot().reset();
}

SharedStore::SharedStore(const QString& dir)
    : m_settings(std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("shared.ini")),
                                             QSettings::IniFormat)) {
    QDir().mkpath(dir);
}

SharedStore::~SharedStore() {
    flush();
}

QVariantMap SharedStore::record(const QString& name) const {
    // A missing key yields an invalid QVariant, which toMap() turns into an empty map.
    return m_settings->value(keyFor(name)).toMap();
}

// Replaces the whole record. To change one field, read the record, alter the map and write it
// back, or the other fields are lost.
void SharedStore::setRecord(const QString& name, const QVariantMap& fields) {
    m_settings->setValue(keyFor(name), fields);
}

void SharedStore::removeRecord(const QString& name) {
    m_settings->remove(keyFor(name));
}

bool SharedStore::flush() {
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        qWarning().noquote() << "Shared store: cannot write" << m_settings->fileName();
        return false;
    }
    return true;
}

QString SharedStore::filePath() const {
    return m_settings->fileName();
}

} // namespace platform
