/*
 * Turns the directory's sites, heroes and feeds into the bytes the services send (JSON, form
 * variables, Atom or RSS), and a posted form back into a hero. Addresses on this host are kept as
 * paths: pathOnHost shortens them on the way in, and absoluteAddress completes links and feed
 * addresses on the way out. The base passed to both is expected without a trailing slash, because
 * the path brings its own. The malformed replies at the end are fixed bytes that do not depend on
 * the directory.
 */
#include "SiteFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace standin::web {

namespace {

QJsonValue idValue(const QString& id) {
    // Ids from the service's database are numbers; at most 15 digits stay exact in a JSON number.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,15}$"));
    // "12" goes out as the number 12 and "a7" as a string. A decimal id with leading zeros loses
    // them: "0042" becomes 42.
    if (decimal.match(id).hasMatch())
        return QJsonValue(id.toDouble());
    return QJsonValue(id);
}

QString colourText(quint32 colour, bool hex) {
    // Padded to six digits, so 0xFF gives "0x0000FF", or "255" in decimal. Only the digits are put
    // in upper case; the "x" of the prefix stays small.
    if (hex)
        return QStringLiteral("0x") + QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper();
    return QString::number(colour);
}

QString text(const FormPairs& form, const char* name) {
    return formValue(form, QLatin1String(name)).value_or(QString());
}

QString isoTime(const QDateTime& t) {
    // An unset time becomes one fixed moment, 2023-11-14T22:13:20Z, rather than the current time,
    // so the same feed gives the same bytes on every run.
    return (t.isValid() ? t : QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC))
        .toUTC()
        .toString(Qt::ISODate);
}

QString rfc822Time(const QDateTime& t) {
    const QDateTime utc = (t.isValid() ? t : QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)).toUTC();
    // The C locale keeps day and month names English whatever the system's language, as feed dates
    // need. The time is already UTC, so the literal GMT is true: the fallback reads "Tue, 14 Nov
    // 2023 22:13:20 GMT".
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")) + QStringLiteral(" GMT");
}

void writeAtom(QXmlStreamWriter& w, const Feed& feed, const QString& base) {
    const QString ns = QStringLiteral("http://www.w3.org/2005/Atom");
    // The prefix and the namespace declaration have to agree: with prefixedNames the root is
    // "atom:feed" and declares xmlns:atom, without it the root is "feed" and declares the default
    // xmlns.
    const QString p = feed.prefixedNames ? QStringLiteral("atom:") : QString();
    auto element = [&](const QString& name, const QString& value) { w.writeTextElement(p + name, value); };
    w.writeStartElement(p + QStringLiteral("feed"));
    w.writeAttribute(feed.prefixedNames ? QStringLiteral("xmlns:atom") : QStringLiteral("xmlns"), ns);
    element(QStringLiteral("title"), feed.title);
    element(QStringLiteral("id"), absoluteAddress(feed.link, base));
    // The feed's own time is that of its newest entry, whatever their order. Entries without a
    // valid time are skipped; if none has one, newest stays invalid and isoTime puts in its fixed
    // time.
    QDateTime newest;
    for (const FeedEntry& e : feed.entries) {
        if (e.updated.isValid() && (!newest.isValid() || e.updated > newest))
            newest = e.updated;
    }
    element(QStringLiteral("updated"), isoTime(newest));
    // An empty element closes itself and needs no writeEndElement. The writer adds attributes to
    // the element begun last, so href must follow before anything else is written.
    w.writeEmptyElement(p + QStringLiteral("link"));
    w.writeAttribute(QStringLiteral("href"), absoluteAddress(feed.link, base));
    for (const FeedEntry& e : feed.entries) {
        const QString link = absoluteAddress(e.link, base);
        w.writeStartElement(p + QStringLiteral("entry"));
        element(QStringLiteral("id"), link); // readers take the entry's address from its id
        element(QStringLiteral("title"), e.title);
        w.writeEmptyElement(p + QStringLiteral("link"));
        w.writeAttribute(QStringLiteral("href"), link);
        element(QStringLiteral("updated"), isoTime(e.updated));
        element(QStringLiteral("summary"), e.summary);
        w.writeEndElement();
    }
    w.writeEndElement();
}

void writeRss(QXmlStreamWriter& w, const Feed& feed, const QString& base) {
    w.writeStartElement(QStringLiteral("rss"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("channel"));
    w.writeTextElement(QStringLiteral("title"), feed.title);
    w.writeTextElement(QStringLiteral("link"), absoluteAddress(feed.link, base));
    // A Feed has no description of its own, so the title fills this element too.
    w.writeTextElement(QStringLiteral("description"), feed.title);
    for (const FeedEntry& e : feed.entries) {
        const QString link = absoluteAddress(e.link, base);
        w.writeStartElement(QStringLiteral("item"));
        w.writeTextElement(QStringLiteral("title"), e.title);
        w.writeTextElement(QStringLiteral("link"), link);
        // The entry's link doubles as its guid, so entries that share a link also share their
        // identity for a reader.
        w.writeTextElement(QStringLiteral("guid"), link);
        w.writeTextElement(QStringLiteral("pubDate"), rfc822Time(e.updated));
        w.writeTextElement(QStringLiteral("description"), e.summary);
        w.writeEndElement();
    }
    // Closes the channel, then rss.
    w.writeEndElement();
    w.writeEndElement();
}

} // namespace

QByteArray siteListJson(const QList<Site>& sites) {
    // An empty list of sites gives "[]". A site's ticket and hero are not written, and the logo
    // goes out as stored, without the host's address.
    QJsonArray list;
    for (const Site& s : sites) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), idValue(s.id));
        o.insert(QStringLiteral("userId"), s.userId);
        o.insert(QStringLiteral("room"), s.room);
        o.insert(QStringLiteral("siteName"), s.siteName);
        o.insert(QStringLiteral("siteDescription"), s.siteDescription);
        o.insert(QStringLiteral("logoUrl"), s.logoUrl);
        list.append(o);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

FormPairs heroVariables(const Hero& h, const QString& base) {
    // The names are the wire's spelling and differ from the fields in places, such as logoURL for
    // logoUrl; heroFromForm reads the same names, so a change here needs one there. The three
    // picture addresses go out as stored, while the links and the feed address further down are
    // completed with the base.
    FormPairs v{
        {QStringLiteral("affiliateUserId"), h.affiliateUserId},
        {QStringLiteral("fbAppSuffix"), h.fbAppSuffix},
        {QStringLiteral("appId"), h.appId},
        {QStringLiteral("firstName"), h.firstName},
        {QStringLiteral("lastName"), h.lastName},
        {QStringLiteral("companyName"), h.companyName},
        {QStringLiteral("emailAddress"), h.emailAddress},
        {QStringLiteral("title"), h.title},
        {QStringLiteral("phone"), h.phone},
        {QStringLiteral("city"), h.city},
        {QStringLiteral("state"), h.state},
        {QStringLiteral("zip"), h.zip},
        {QStringLiteral("siteName"), h.siteName},
        {QStringLiteral("welcomeText"), h.welcomeText},
        {QStringLiteral("siteDescription"), h.siteDescription},
        {QStringLiteral("publishFeedDescription"), h.publishFeedDescription},
        {QStringLiteral("logoURL"), h.logoUrl},
        {QStringLiteral("iconURL"), h.iconUrl},
        {QStringLiteral("portraitURL"), h.portraitUrl},
        {QStringLiteral("portraitWidth"), QString::number(h.portraitWidth)},
        {QStringLiteral("portraitHeight"), QString::number(h.portraitHeight)},
        {QStringLiteral("backgroundColor"), colourText(h.backgroundColor, h.hexColours)},
        {QStringLiteral("textColor"), colourText(h.textColor, h.hexColours)},
    };
    // The array counts from 0 and the variables from 1: links[0] goes out as link1 with
    // link1Title, links[3] as link4.
    for (int i = 0; i < 4; ++i) {
        v.append({QStringLiteral("link%1").arg(i + 1), absoluteAddress(h.links[i], base)});
        v.append({QStringLiteral("link%1Title").arg(i + 1), h.linkTitles[i]});
    }
    v.append({QStringLiteral("RSSFeedUrl"), absoluteAddress(h.rssFeedUrl, base)});
    v.append({QStringLiteral("completed"), h.completed ? QStringLiteral("true") : QStringLiteral("false")});
    v.append({QStringLiteral("active"), h.active ? QStringLiteral("true") : QStringLiteral("false")});
    v.append({QStringLiteral("version"), h.version});
    return v;
}

QByteArray heroForm(const Hero& hero, const QString& base) {
    return encodeForm(heroVariables(hero, base));
}

// A missing variable leaves its text empty, so a post replaces the whole page and is not merged
// with the saved one. hexColours is not read from the form: a posted hero writes its colours in
// decimal afterwards.
Hero heroFromForm(const FormPairs& f, const QString& base) {
    Hero h;
    h.affiliateUserId = text(f, "affiliateUserId");
    h.fbAppSuffix = text(f, "fbAppSuffix");
    h.appId = text(f, "appId");
    h.firstName = text(f, "firstName");
    h.lastName = text(f, "lastName");
    h.companyName = text(f, "companyName");
    h.emailAddress = text(f, "emailAddress");
    h.title = text(f, "title");
    h.phone = text(f, "phone");
    h.city = text(f, "city");
    h.state = text(f, "state");
    h.zip = text(f, "zip");
    h.siteName = text(f, "siteName");
    h.welcomeText = text(f, "welcomeText");
    h.siteDescription = text(f, "siteDescription");
    h.publishFeedDescription = text(f, "publishFeedDescription");
    h.logoUrl = pathOnHost(text(f, "logoURL"), base);
    h.iconUrl = pathOnHost(text(f, "iconURL"), base);
    // Clients post "PortraitURL"; the reply spells it "portraitURL". Take either.
    h.portraitUrl =
        pathOnHost(formValue(f, QStringLiteral("PortraitURL")).value_or(text(f, "portraitURL")), base);
    h.portraitWidth = static_cast<qint32>(parseFormInteger(text(f, "portraitWidth")));
    h.portraitHeight = static_cast<qint32>(parseFormInteger(text(f, "portraitHeight")));
    h.backgroundColor = parseFormInteger(text(f, "backgroundColor"));
    h.textColor = parseFormInteger(text(f, "textColor"));
    for (int i = 0; i < 4; ++i) {
        h.links[i] = pathOnHost(formValue(f, QStringLiteral("link%1").arg(i + 1)).value_or(QString()), base);
        h.linkTitles[i] = formValue(f, QStringLiteral("link%1Title").arg(i + 1)).value_or(QString());
    }
    h.rssFeedUrl = pathOnHost(text(f, "RSSFeedUrl"), base);
    // Only the exact lower-case "true" counts; "True", "1" or a missing variable reads as false.
    h.completed = text(f, "completed") == QLatin1String("true");
    h.active = text(f, "active") == QLatin1String("true");
    h.version = text(f, "version");
    return h;
}

QByteArray feedXml(const Feed& feed, const QString& base) {
    QByteArray out;
    // The writer appends straight to out, which is complete only after writeEndDocument.
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    if (feed.format == Feed::Format::Atom)
        writeAtom(w, feed, base);
    else
        writeRss(w, feed, base);
    w.writeEndDocument();
    return out;
}

QString absoluteAddress(const QString& pathOrAddress, const QString& base) {
    // Only a leading slash marks a path on this host. Full addresses and empty ones pass through
    // unchanged, so an unset link stays empty and does not turn into the bare base.
    return pathOrAddress.startsWith(u'/') ? base + pathOrAddress : pathOrAddress;
}

QString pathOnHost(const QString& address, const QString& base) {
    // The slash after the base keeps longer look-alikes apart: with a base ending in port 1808, an
    // address on port 18080 also starts with the base, but "0" follows, so it stays whole. An
    // address equal to the base has no path and stays whole too.
    if (!base.isEmpty() && address.startsWith(base) && address.mid(base.size()).startsWith(u'/'))
        return address.mid(base.size());
    return address;
}

QByteArray malformedJson() {
    // Breaks off inside the siteName string, so the string, the object and the array all stay
    // open.
    return QByteArrayLiteral("[{\"id\":1,\"userId\":\"1001\",\"room\":\"lounge\",\"siteName\":\"The Lou");
}

// The last part is a colour with a hex prefix and no digits after it.
QByteArray malformedForm() {
    // A broken escape, a part without "=", a value without a name and bytes that are not UTF-8.
    return QByteArrayLiteral(
        "siteName=Broken%ZZ&noEqualsSign&=orphanValue&welcomeText=%E2%28%A1&backgroundColor=0x");
}

// The channel title is complete, but the text ends inside the item's link, leaving link, item,
// channel and rss open.
QByteArray malformedFeed() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel><title>Broken "
        "feed</title><item><title>Unclosed entry</title><link>http://127.0.0.1/");
}

} // namespace standin::web
