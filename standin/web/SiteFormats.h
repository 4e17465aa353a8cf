#pragma once

#include "FormCodec.h"
#include "SiteDirectory.h"

#include <QByteArray>
#include <QString>

namespace standin::web {

// The reply formats of the site web service. `publicBase` is this host's address as clients
// reach it ("http://127.0.0.1:18080"), with no trailing slash.

// The active-sites reply: a JSON array of {id, userId, room, siteName, siteDescription, logoUrl}.
QByteArray siteListJson(const QList<Site>& sites);

// The hero reply's variables, in a fixed order. Picture variables stay paths (the client prepends
// its own base address); link and feed paths become full addresses, since the client opens and
// requests those as they are.
FormPairs heroVariables(const Hero& hero, const QString& publicBase);
QByteArray heroForm(const Hero& hero, const QString& publicBase);

// A hero from a posted form (both services' "setHero"). Clients post the picture addresses they
// resolved; this host's own prefix is taken off again so a saved hero reads back as it went in.
Hero heroFromForm(const FormPairs& form, const QString& publicBase);

// An Atom or RSS document; entry links that are paths become full addresses.
QByteArray feedXml(const Feed& feed, const QString& publicBase);

// A path starting with "/" gets the base in front; anything else is returned unchanged.
QString absoluteAddress(const QString& pathOrAddress, const QString& publicBase);
// The inverse for addresses on this host: "http://host:port/images/a.png" gives "/images/a.png".
QString pathOnHost(const QString& address, const QString& publicBase);

// Replies that the "malformed" switches serve instead of the real ones.
QByteArray malformedJson();
QByteArray malformedForm();
QByteArray malformedFeed();

} // namespace standin::web
