/*
 * Replaces the web and media hosts for this run. Both candidates are trimmed and checked before
 * the settings are written, so a bad one leaves both settings as they were. A new web host is then
 * carried into the texts of each locale's bundle that begin with the old one.
 */
#include "app/ServiceHosts.h"

#include "app/RoomTexts.h"
#include "platform/resources/ResourceManager.h"
#include "services/Settings.h"

#include <QDebug>
#include <QUrl>

namespace app {

namespace {
// Strips repeated slashes too, so a value made only of slashes ends up empty and counts as no host
// given.
QString withoutTrailingSlash(QString host) {
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}
} // namespace

bool ServiceHosts::isValidHost(const QString& host, const QStringList& schemes) {
    const QUrl url(host, QUrl::StrictMode);
    // One bare slash passes as a path, and a port is allowed because nothing here looks at it.
    // User info is refused.
    return url.isValid() && schemes.contains(url.scheme()) && !url.host().isEmpty() &&
           (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() &&
           !url.hasFragment() && url.userInfo().isEmpty();
}

bool ServiceHosts::apply(const QString& webHost, const QString& mediaHost, QString* error) {
    const QString web = withoutTrailingSlash(webHost.trimmed());
    const QString media = withoutTrailingSlash(mediaHost.trimmed());
    auto fail = [&](const QString& what, const QString& value) {
        if (error)
            *error = QStringLiteral("%1 '%2' is not a host address").arg(what, value);
        return false;
    };
    if (!web.isEmpty() && !isValidHost(web, {QStringLiteral("http"), QStringLiteral("https")}))
        return fail(QString::fromLatin1(WEB_HOST_VARIABLE), webHost);
    if (!media.isEmpty() && !isValidHost(media, {QStringLiteral("rtmp")}))
        return fail(QString::fromLatin1(MEDIA_HOST_VARIABLE), mediaHost);

    // The old host must be read before setHosts() replaces it, since the loop below finds the
    // addresses to rewrite by this prefix.
    const QString oldWeb = withoutTrailingSlash(services::Settings::webHost());
    services::Settings::setHosts(web, media);
    if (web.isEmpty() || web == oldWeb)
        return true;
    // The bundle's addresses are the build's web host followed by a path: the same paths on the new host.
    auto& resources = platform::ResourceManager::instance();
    for (const QString& locale : resources.locales()) {
        if (!resources.hasResourceBundle(locale, RoomTexts::BUNDLE))
            continue;
        QHash<QString, QString> texts = resources.bundleTexts(locale, RoomTexts::BUNDLE);
        bool changed = false;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            // The added slash keeps a longer host name that merely begins with the old one from
            // matching. With a 10-character old host, mid(10) of that host plus "/blog" is
            // "/blog", which is put behind the new host.
            if (it.value() == oldWeb || it.value().startsWith(oldWeb + QLatin1Char('/'))) {
                it.value() = web + it.value().mid(oldWeb.size());
                changed = true;
            }
        }
        if (changed)
            resources.addResourceBundle(locale, RoomTexts::BUNDLE, texts);
    }
    return true;
}

void ServiceHosts::applyEnvironment() {
    QString error;
    if (!apply(qEnvironmentVariable(WEB_HOST_VARIABLE), qEnvironmentVariable(MEDIA_HOST_VARIABLE), &error))
        qWarning().noquote() << "Service hosts:" << error << "- the build's hosts are used";
}

} // namespace app
