/*
 * Ties an object's property to a resource text by setting it once and again at each change signal
 * of the resource manager. The returned watcher is the binding's lifetime: destroying it
 * disconnects the signal and leaves the last text in place.
 */
#include "services/BindingHelper.h"

#include "platform/core/UncaughtErrors.h"
#include "platform/resources/ResourceManager.h"

#include <QObject>
#include <QVariant>

namespace services {

ResourceWatcher::ResourceWatcher(QObject* target, QByteArray property, QString bundle, QString key)
    : m_target(target), m_property(std::move(property)), m_bundle(std::move(bundle)), m_key(std::move(key)) {
    update();
    // From a Qt signal: an observer's error must not pass through Qt's frames.
    m_connection =
        QObject::connect(&platform::ResourceManager::instance(), &platform::ResourceManager::changed,
                         [this] { platform::guarded("ResourceWatcher", [this] { update(); }); });
}

ResourceWatcher::~ResourceWatcher() {
    unwatch();
}

void ResourceWatcher::unwatch() {
    // The connection has no receiver object to end it, and its lambda holds this, so without this
    // call the signal would reach a destroyed watcher.
    QObject::disconnect(m_connection);
}

void ResourceWatcher::update() {
    // The guarded pointer turns null when the target is deleted, and the update then does nothing.
    if (m_target)
        m_target->setProperty(m_property.constData(),
                              QVariant(platform::ResourceManager::instance().getString(m_bundle, m_key)));
}

std::unique_ptr<ResourceWatcher> BindingHelper::BindToResourceManagerGetString(QObject* target,
                                                                               const char* property,
                                                                               const QString& bundle,
                                                                               const QString& key) {
    return std::make_unique<ResourceWatcher>(target, QByteArray(property), bundle, key);
}

} // namespace services
