#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <memory>

class QObject;

namespace services {

// Keeps one property of an object equal to a text of the resource bundles, until dropped.
class ResourceWatcher {
public:
    ResourceWatcher(QObject* target, QByteArray property, QString bundle, QString key);
    ~ResourceWatcher();
    ResourceWatcher(const ResourceWatcher&) = delete;
    ResourceWatcher& operator=(const ResourceWatcher&) = delete;

    void unwatch();

private:
    void update();

    QPointer<QObject> m_target;
    QByteArray m_property;
    QString m_bundle;
    QString m_key;
    QMetaObject::Connection m_connection;
};

class BindingHelper {
public:
    BindingHelper() = delete;

    // Sets target's property to the text for (bundle, key) now and at every change signal of the
    // resource bundles; a key no bundle of the locale chain holds gives a null text.
    static std::unique_ptr<ResourceWatcher> BindToResourceManagerGetString(QObject* target,
                                                                           const char* property,
                                                                           const QString& bundle,
                                                                           const QString& key);
};

} // namespace services
