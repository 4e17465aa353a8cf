#pragma once

#include "Arguments.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace standin::gateways {

// The locale bundles the resources gateway serves, one per locale.
struct ResourceBundle {
    QString name = QStringLiteral("Halvex");
    QList<QPair<QString, QString>> pairs; // in the order they are sent; a key may repeat
};

// "ResourcesService.GetLocaleResources" (client file name or none, locale): the locale's bundle as
// a ResourceBundleInfo {Locale, Name, Resources: [ResourcePairInfo {Key, Value}, ...]}, typed
// objects of those class names. A locale without a bundle is answered with the fault
// "Server.ResourceNotFound". The client file name is not used.
class ResourcesGateway {
public:
    static inline const QString GET_LOCALE_RESOURCES = QStringLiteral("ResourcesService.GetLocaleResources");
    static inline const QString BUNDLE_CLASS = QStringLiteral("ResourceBundleInfo");
    static inline const QString PAIR_CLASS = QStringLiteral("ResourcePairInfo");

    // Starts with "en_US" and "de_DE" bundles named "Halvex" holding a few texts.
    ResourcesGateway();

    void install(const Registrar& add);

    void setBundle(const QString& locale, ResourceBundle bundle) {
        m_bundles.insert(locale, std::move(bundle));
    }
    void removeBundle(const QString& locale) { m_bundles.remove(locale); }
    void clear() { m_bundles.clear(); }
    const ResourceBundle* bundle(const QString& locale) const;

    // The reply record for one locale's bundle.
    static amf::Value toValue(const QString& locale, const ResourceBundle& bundle);

private:
    QMap<QString, ResourceBundle> m_bundles;
};

} // namespace standin::gateways
