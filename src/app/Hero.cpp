/*
 * Builds a record from a URL-encoded reply. The whole text is decoded first, and only a failure
 * there gives a null result. After that each field is looked up by name and a missing variable
 * just falls back to a default, so a reply with none of the expected names still yields a record.
 * Of duplicate names, the first wins.
 */
#include "app/Hero.h"

#include "app/FormVariables.h"
#include "app/RoomTexts.h"

namespace app {

namespace {

// A picture address longer than eight characters that is no packaged resource is a path on the
// service's host; anything else shows no picture.
QString pictureAddress(const std::optional<QString>& value, const QString& base) {
    // The size test also guarantees nine characters for the prefix comparison.
    if (!value || value->size() <= 8 || value->left(9) == QLatin1String("resources"))
        return QStringLiteral("");
    return base + *value;
}

} // namespace

std::unique_ptr<Hero> Hero::fromReply(const QByteArray& reply, QString* error) {
    const std::optional<FormPairs> vars = FormVariables::decode(reply, error);
    if (!vars)
        return nullptr;
    auto text = [&](const char* name) {
        const auto v = FormVariables::value(*vars, QString::fromLatin1(name));
        return v ? *v : QString();
    };
    // A missing variable and one without digits both give 0; only `ok` tells them from a real "0".
    auto integer = [&](const char* name, bool* ok = nullptr) {
        const auto v = FormVariables::value(*vars, QString::fromLatin1(name));
        if (!v) {
            if (ok)
                *ok = false;
            return quint32(0);
        }
        return FormVariables::parseInteger(*v, ok);
    };
    const QString base = RoomTexts::baseServerURL();

    auto hero = std::make_unique<Hero>();
    Hero& h = *hero;
    h.m_affiliateUserId = text("affiliateUserId");
    h.m_fbAppSuffix = text("fbAppSuffix");
    h.m_fbAppSuffixCheckPoint = text("fbAppSuffix");
    h.m_appId = text("appId");
    h.m_firstName = text("firstName");
    h.m_lastName = text("lastName");
    h.m_companyName = text("companyName");
    h.m_emailAddress = text("emailAddress");
    h.m_title = text("title");
    h.m_phone = text("phone");
    h.m_city = text("city");
    h.m_state = text("state");
    h.m_zip = text("zip");
    h.m_siteName = text("siteName");
    h.m_welcomeText = text("welcomeText");
    h.m_siteDescription = text("siteDescription");
    h.m_publishFeedDescription = text("publishFeedDescription");
    h.m_iconSource = pictureAddress(FormVariables::value(*vars, QStringLiteral("iconURL")), base);
    h.m_logoSource = pictureAddress(FormVariables::value(*vars, QStringLiteral("logoURL")), base);
    h.m_photoSource = pictureAddress(FormVariables::value(*vars, QStringLiteral("portraitURL")), base);
    // The cast restores the sign that parseInteger wrapped into the unsigned range.
    h.m_photoWidth = qint32(integer("portraitWidth"));
    h.m_photoHeight = qint32(integer("portraitHeight"));
    bool backgroundOk = false;
    bool textOk = false;
    // Zero is also a possible colour, so the two flags are passed on to tell an unreadable colour
    // from a real 0.
    h.m_backgroundColor = integer("backgroundColor", &backgroundOk);
    h.m_textColor = integer("textColor", &textOk);
    h.setColorsReadable(backgroundOk, textOk);
    h.m_link1 = text("link1");
    h.m_link1Title = text("link1Title");
    h.m_link2 = text("link2");
    h.m_link2Title = text("link2Title");
    h.m_link3 = text("link3");
    h.m_link3Title = text("link3Title");
    h.m_link4 = text("link4");
    h.m_link4Title = text("link4Title");
    const QString feed = text("RSSFeedUrl");
    // An absent feed address and an empty one are treated alike: both select the default blog.
    h.m_rssFeedUrl = feed.isEmpty() ? RoomTexts::blogDefaultUrl() : feed;
    // Only the exact text "true" counts; "True", "1" or a missing variable gives false.
    h.m_completed = text("completed") == QLatin1String("true");
    h.m_active = text("active") == QLatin1String("true");
    h.m_version = text("version");
    return hero;
}

} // namespace app
