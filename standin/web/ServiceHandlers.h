#pragma once

#include "RequestLog.h"
#include "SiteDirectory.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace standin::web {

struct HttpAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

struct ServiceContext {
    QString publicBase; // "http://127.0.0.1:18080"
    bool malformedJson = false;
    bool malformedForm = false;
    bool malformedFeed = false;
    QHash<QString, int> sitesMadeBy; // client address -> sites its hero posts made
};

// Bounds of hero posts that make new sites.
inline constexpr int kMaxNewSitesPerClient = 20;
inline constexpr int kMaxSites = 1000;
// The variable (form or query) that carries a site's ticket in a hero post.
inline const QString TICKET_VARIABLE = QStringLiteral("ticket");

inline const QByteArray JSON_TYPE = QByteArrayLiteral("application/json; charset=utf-8");
inline const QByteArray FORM_TYPE = QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");
inline const QByteArray TEXT_TYPE = QByteArrayLiteral("text/plain; charset=utf-8");

// The site web service: "type" getActiveSites, getHeroById (with affiliateUserId) and setHero
// (with create, the hero posted as a form). A site with a ticket changes only for a post that
// carries it; a post that would make a site past the bounds above is refused.
HttpAnswer answerSiteService(const LoggedRequest& request, SiteDirectory& directory, ServiceContext& context);

// The room-creation service: "type" isValidForActivation, validateUniqueFbAppSuffix and setHero.
// Every reply is form variables: "result", "action" or a non-empty "error".
HttpAnswer answerRoomCreation(const LoggedRequest& request, SiteDirectory& directory,
                              ServiceContext& context);

// A blog feed of the directory at that path, or none.
std::optional<HttpAnswer> answerFeed(const QString& path, const SiteDirectory& directory,
                                     const ServiceContext& context);

} // namespace standin::web
