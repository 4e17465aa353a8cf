/*
 * Answers requests to the site service, the room-creation service and the blog feeds from the site
 * directory. Both services choose their branch by the query's "type" and treat a hero post alike:
 * decode the form, require an owner, check the room, look for a reason to refuse, then save. They
 * differ in how they tell a failure: the site service uses HTTP statuses with plain text, the room
 * service a form with "error" under status 200. The malformed flags of the context replace only
 * the body of a reply; a hero post is still saved.
 */
#include "ServiceHandlers.h"

#include "SiteFormats.h"

namespace standin::web {

namespace {

QString queryText(const LoggedRequest& r, const char* name) {
    return r.queryItem(QLatin1String(name)).value_or(QString());
}

HttpAnswer form(const FormPairs& pairs, const ServiceContext& context) {
    return {200, FORM_TYPE, context.malformedForm ? malformedForm() : encodeForm(pairs)};
}

HttpAnswer formError(const QString& message, const ServiceContext& context) {
    return form({{QStringLiteral("error"), message}}, context);
}

// A room address is free for an affiliate when no other affiliate's site has it.
bool roomIsFree(SiteDirectory& directory, const QString& room, const QString& affiliateUserId) {
    // Callers rule out an empty room first, since it would match another site saved without one.
    // The affiliate's own room counts as free, so a page can be posted again with its room
    // unchanged.
    const Site* holder = directory.siteByRoom(room);
    return !holder || holder->userId == affiliateUserId;
}

// Why a hero post may not be saved, or none.
std::optional<QString> heroRefusal(const LoggedRequest& r, SiteDirectory& directory, const Hero& hero,
                                   const ServiceContext& context) {
    // An existing site is judged by its ticket alone and returns before the bounds are looked at,
    // so a full directory still takes changes to the sites it holds.
    if (const Site* existing = directory.siteByUserId(hero.affiliateUserId)) {
        // A ticket in the form wins over one in the query; with neither, the given ticket is
        // empty.
        const QString given =
            r.formItem(TICKET_VARIABLE).value_or(r.queryItem(TICKET_VARIABLE).value_or(QString()));
        if (!existing->ticket.isEmpty() && given != existing->ticket)
            return QStringLiteral("The site's ticket is needed to change it.");
        return std::nullopt;
    }
    if (directory.sites().size() >= kMaxSites)
        return QStringLiteral("No more sites can be made.");
    // value() reads 0 for a client not seen before and adds no entry. With 19 sites made the 20th
    // still passes; with 20 the next is refused.
    if (context.sitesMadeBy.value(r.peer) >= kMaxNewSitesPerClient)
        return QStringLiteral("Too many new sites from this address.");
    return std::nullopt;
}

void saveHero(const LoggedRequest& r, SiteDirectory& directory, const Hero& hero, ServiceContext& context) {
    // Counted before saving: afterwards the affiliate's site exists, and a new one could no longer
    // be told from a changed one.
    if (!directory.siteByUserId(hero.affiliateUserId))
        ++context.sitesMadeBy[r.peer];
    directory.saveHero(hero);
}

} // namespace

HttpAnswer answerSiteService(const LoggedRequest& r, SiteDirectory& directory, ServiceContext& context) {
    const QString type = queryText(r, "type");
    if (type == QLatin1String("getActiveSites")) {
        return {200, JSON_TYPE,
                context.malformedJson ? malformedJson() : siteListJson(directory.activeSites())};
    }
    if (type == QLatin1String("getHeroById")) {
        const Site* site = directory.siteByUserId(queryText(r, "affiliateUserId"));
        if (!site || !site->hero) // an unknown affiliate has no page: an empty reply
            return {200, FORM_TYPE, context.malformedForm ? malformedForm() : QByteArray()};
        return {200, FORM_TYPE,
                context.malformedForm ? malformedForm() : heroForm(*site->hero, context.publicBase)};
    }
    if (type == QLatin1String("setHero")) {
        const Hero hero = heroFromForm(decodeForm(r.body), context.publicBase);
        if (hero.affiliateUserId.isEmpty())
            return {400, TEXT_TYPE, QByteArrayLiteral("error: the hero form has no affiliateUserId")};
        // An empty room skips the check, so several pages may be saved without a room address.
        if (!hero.fbAppSuffix.isEmpty() && !roomIsFree(directory, hero.fbAppSuffix, hero.affiliateUserId))
            return {409, TEXT_TYPE, QByteArrayLiteral("error: the room address is taken")};
        // Has to come before saveHero, which stores the hero without asking about tickets or
        // bounds.
        if (const auto why = heroRefusal(r, directory, hero, context))
            return {403, TEXT_TYPE, "error: " + why->toUtf8()};
        saveHero(r, directory, hero, context);
        return form({{QStringLiteral("action"), QStringLiteral("set")}}, context);
    }
    return {400, TEXT_TYPE, QByteArrayLiteral("error: unknown request type")};
}

HttpAnswer answerRoomCreation(const LoggedRequest& r, SiteDirectory& directory, ServiceContext& context) {
    const QString type = queryText(r, "type");
    if (type == QLatin1String("validateUniqueFbAppSuffix") || type == QLatin1String("isValidForActivation")) {
        const QString room = queryText(r, "fbAppSuffix");
        const QString affiliate = queryText(r, "affiliateUserId");
        if (room.isEmpty())
            return formError(QStringLiteral("Please choose a room address."), context);
        bool ok = roomIsFree(directory, room, affiliate);
        if (type == QLatin1String("isValidForActivation")) {
            // Activation also needs the affiliate's saved page with that room.
            const Site* own = directory.siteByUserId(affiliate);
            // Here a free room is not enough, it must be the saved one: with "Lounge" saved,
            // "lounge" gives true, while "patio" gives false even if nobody holds it.
            ok = ok && own && own->hero && own->room.compare(room, Qt::CaseInsensitive) == 0;
        }
        return form({{QStringLiteral("result"), ok ? QStringLiteral("true") : QStringLiteral("false")}},
                    context);
    }
    if (type == QLatin1String("setHero")) {
        const Hero hero = heroFromForm(decodeForm(r.body), context.publicBase);
        if (hero.affiliateUserId.isEmpty())
            return formError(QStringLiteral("The page has no owner (affiliateUserId)."), context);
        if (!hero.fbAppSuffix.isEmpty() && !roomIsFree(directory, hero.fbAppSuffix, hero.affiliateUserId))
            return formError(QStringLiteral("The room address is already taken."), context);
        // The reason that the site service sends with status 403 goes out here as the "error"
        // variable.
        if (const auto why = heroRefusal(r, directory, hero, context))
            return formError(*why, context);
        saveHero(r, directory, hero, context);
        return form({{QStringLiteral("action"), QStringLiteral("set")}}, context);
    }
    return formError(QStringLiteral("Unknown request type."), context);
}

std::optional<HttpAnswer> answerFeed(const QString& path, const SiteDirectory& directory,
                                     const ServiceContext& context) {
    // A path without a feed gives none instead of an error answer, which leaves the reply to the
    // caller.
    const Feed* feed = directory.feed(path);
    if (!feed)
        return std::nullopt;
    // The feed's own failure goes before the malformedFeed flag. Its status is 200, so only the
    // text tells a client that the feed failed.
    if (!feed->serverError.isEmpty()) // the feed host's own failure text, as clients recognise it
        return HttpAnswer{200, TEXT_TYPE, "error" + feed->serverError.toUtf8()};
    // The broken body is RSS, so it carries the RSS type even for an Atom feed.
    if (context.malformedFeed)
        return HttpAnswer{200, QByteArrayLiteral("application/rss+xml; charset=utf-8"), malformedFeed()};
    const QByteArray type = feed->format == Feed::Format::Atom
                                ? QByteArrayLiteral("application/atom+xml; charset=utf-8")
                                : QByteArrayLiteral("application/rss+xml; charset=utf-8");
    return HttpAnswer{200, type, feedXml(*feed, context.publicBase)};
}

} // namespace standin::web
