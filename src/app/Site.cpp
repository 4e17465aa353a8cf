/*
 * Converts a directory site to and from JSON and reports changes of its hero and blog entries.
 * fromObject() accepts both a site-list object and a stored record, and tells them apart by
 * lastEnteredRoom when it resolves the logo address. toObject() writes the resolved logo, which a
 * later fromObject() keeps as it is if the site has been entered.
 */
#include "app/Site.h"

#include "app/RoomTexts.h"

#include <QJsonValue>
#include <cmath>
#include <utility>

namespace app {

namespace {

// A JSON number becomes its decimal text, a missing member none.
QString textMember(const QJsonObject& o, const QString& name) {
    // Arrays and objects fall through to toString(), which gives a null string for them.
    const QJsonValue v = o.value(name);
    if (v.isUndefined() || v.isNull())
        return QString();
    // Seventeen significant digits are enough to identify any double: 12345 gives "12345", while
    // 0.1 gives "0.10000000000000001".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// Accepts a number or numeric text, so 12.5 and "12.5" read alike. NaN stands for no value: a
// missing member, null, a boolean or text that does not parse.
double numberMember(const QJsonObject& o, const QString& name) {
    const QJsonValue v = o.value(name);
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? d : std::numeric_limits<double>::quiet_NaN();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

// Fields are written directly, without change reports, as nobody can be listening to the new
// object yet.
std::unique_ptr<Site> Site::fromObject(const QJsonObject& source) {
    auto site = std::make_unique<Site>();
    site->m_id = textMember(source, QStringLiteral("id"));
    site->m_room = textMember(source, QStringLiteral("room"));
    site->m_userId = textMember(source, QStringLiteral("userId"));
    site->m_siteName = textMember(source, QStringLiteral("siteName"));
    site->m_siteDescription = textMember(source, QStringLiteral("siteDescription"));
    site->m_lastEnteredRoom = numberMember(source, QStringLiteral("lastEnteredRoom"));

    const QString logo = textMember(source, QStringLiteral("logoUrl"));
    const double entered = site->m_lastEnteredRoom;
    // A time that is neither NaN nor zero marks a stored record. Prefixing its logo again would
    // put the server address in twice. Otherwise an empty logo or the server's own default becomes
    // the list's default, and any other value is taken as a path on the server.
    if (!std::isnan(entered) && entered != 0) {
        site->m_logoUrl = logo; // a stored record holds the resolved address already
    } else if (logo.isEmpty() || logo == RoomTexts::get(QStringLiteral("siteServerSideDefaulLogo"))) {
        site->m_logoUrl = RoomTexts::get(QStringLiteral("siteListDefaultLogo"));
    } else {
        site->m_logoUrl = RoomTexts::baseServerURL() + logo;
    }
    return site;
}

// Change listeners are not carried over either, and the copy reports nothing while it is filled.
std::shared_ptr<Site> Site::copyRecord() const {
    auto copy = std::make_shared<Site>();
    copy->m_id = m_id;
    copy->m_userId = m_userId;
    copy->m_room = m_room;
    copy->m_siteName = m_siteName;
    copy->m_siteDescription = m_siteDescription;
    copy->m_lastEnteredRoom = m_lastEnteredRoom;
    copy->m_logoUrl = m_logoUrl;
    return copy;
}

// JSON has no NaN, so an unset time is written as null, which numberMember() reads back as NaN.
QJsonObject Site::toObject() const {
    return QJsonObject{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("userId"), m_userId},
        {QStringLiteral("room"), m_room},
        {QStringLiteral("siteName"), m_siteName},
        {QStringLiteral("siteDescription"), m_siteDescription},
        {QStringLiteral("logoUrl"), m_logoUrl},
        {QStringLiteral("lastEnteredRoom"),
         std::isnan(m_lastEnteredRoom) ? QJsonValue() : QJsonValue(m_lastEnteredRoom)},
    };
}

// Setting the same hero again reports nothing.
void Site::setHero(std::shared_ptr<Hero> hero) {
    if (hero == m_hero)
        return;
    const std::shared_ptr<Hero> old = std::exchange(m_hero, std::move(hero)); // alive for the report
    emit changed();
    notifyPropertyChange(this, "hero", toVariant(old.get()), toVariant(m_hero.get()));
}

void Site::setRssFeeds(std::optional<QList<std::shared_ptr<RSSEntry>>> feeds) {
    const QVariant old = QVariant::fromValue(rssFeedObjects());
    const bool wasNone = !m_rssFeeds;
    m_rssFeeds = std::move(feeds);
    // Going from none to none is silent. Every other call reports, even one that sets an equal
    // list, and none to an empty list counts as a change.
    if (wasNone && !m_rssFeeds)
        return;
    emit changed();
    notifyPropertyChange(this, "rssFeeds", old, QVariant::fromValue(rssFeedObjects()));
}

// None and an empty list both give an empty result here; rssFeeds() tells them apart. The pointers
// are borrowed from m_rssFeeds.
QList<QObject*> Site::rssFeedObjects() const {
    QList<QObject*> out;
    if (m_rssFeeds)
        for (const auto& e : *m_rssFeeds)
            out.append(e.get());
    return out;
}

} // namespace app
