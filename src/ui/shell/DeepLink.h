#pragma once

#include <QString>
#include <optional>

namespace ui::shell {

// An invocation argument read as a deep link: "brevant:?room=...&screenName=...&role=..." or the
// service's mobile web address with the same query. Names and values are URL-decoded; other names
// are ignored.
struct DeepLink {
    static inline const QString SCHEME_MARK = QStringLiteral("brevant:?");

    QString room;
    QString screenName;
    std::optional<int> role; // none when the link gave no role

    // None when the text is no link (neither mark, no "?" or "?" first). A link is returned even
    // without room or screen name: opens() says whether it names both.
    static std::optional<DeepLink> parse(const QString& argument, const QString& mobileWebHost);
    // Leading digits as an integer, 0 when the text does not begin with one (or overflows).
    static int readRole(const QString& value);

    bool opens() const { return !room.isEmpty() && !screenName.isEmpty(); }
};

} // namespace ui::shell
