/*
 * Turns a hero into the ordered list of name and value pairs that a service form is made of. The
 * fields common to both kinds are laid down first, and the kind then decides what is appended for
 * the page's flags and version. Nothing is written back to the hero.
 */
#include "app/HeroForm.h"

#include "app/Hero.h"

namespace app {

FormPairs heroForm(const Hero& h, HeroFormKind kind) {
    // Only an exact match is emptied: "Your custom link" becomes "", while "your custom link" or a
    // null title passes through unchanged.
    auto title = [](const QString& t) { return t == Hero::DEFAULT_LINK_TITLE ? QStringLiteral("") : t; };
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // The names are the wire names and their case counts: "PortraitURL" and "RSSFeedUrl" do not
    // follow the pattern of their neighbours. The order is part of the form too, so a new field
    // needs its place chosen.
    FormPairs form{
        {QStringLiteral("affiliateUserId"), h.affiliateUserId()},
        {QStringLiteral("fbAppSuffix"), h.fbAppSuffix()},
        {QStringLiteral("fbAppSuffixCheckPoint"), h.fbAppSuffixCheckPoint()},
        {QStringLiteral("appId"), h.appId()},
        {QStringLiteral("firstName"), h.firstName()},
        {QStringLiteral("lastName"), h.lastName()},
        {QStringLiteral("companyName"), h.companyName()},
        {QStringLiteral("emailAddress"), h.emailAddress()},
        {QStringLiteral("title"), h.title()},
        {QStringLiteral("phone"), h.phone()},
        {QStringLiteral("city"), h.city()},
        {QStringLiteral("state"), h.state()},
        {QStringLiteral("zip"), h.zip()},
        {QStringLiteral("siteName"), h.siteName()},
        {QStringLiteral("welcomeText"), h.welcomeText()},
        {QStringLiteral("siteDescription"), h.siteDescription()},
        {QStringLiteral("publishFeedDescription"), h.publishFeedDescription()},
        {QStringLiteral("iconURL"), h.iconSource()},
        {QStringLiteral("logoURL"), h.logoSource()},
        {QStringLiteral("PortraitURL"), h.photoSource()},
        {QStringLiteral("portraitWidth"), QString::number(h.photoWidth())},
        {QStringLiteral("portraitHeight"), QString::number(h.photoHeight())},
        {QStringLiteral("backgroundColor"), QString::number(h.backgroundColor())},
        {QStringLiteral("textColor"), QString::number(h.textColor())},
        {QStringLiteral("link1"), h.link1()},
        {QStringLiteral("link2"), h.link2()},
        {QStringLiteral("link3"), h.link3()},
        {QStringLiteral("link4"), h.link4()},
        {QStringLiteral("link1Title"), title(h.link1Title())},
        {QStringLiteral("link2Title"), title(h.link2Title())},
        {QStringLiteral("link3Title"), title(h.link3Title())},
        {QStringLiteral("link4Title"), title(h.link4Title())},
        {QStringLiteral("RSSFeedUrl"), h.rssFeedUrl()},
    };
    // These fields come after the common ones. A hero with completed false still gives "true" here
    // and "false" in the other branch.
    if (kind == HeroFormKind::SiteService) {
        form.append({QStringLiteral("completed"), QStringLiteral("true")});
        form.append({QStringLiteral("active"), QStringLiteral("true")});
        form.append({QStringLiteral("version"), h.version()});
    } else {
        form.append({QStringLiteral("completed"), flag(h.completed())});
        form.append({QStringLiteral("active"), flag(h.active())});
    }
    return form;
}

} // namespace app
