/*
 * Turns an invocation argument into a room, screen name and role: parse() looks for a mark, cuts
 * the text after the first "?" into pairs, decodes both sides and hands the role's text to
 * readRole().
 */
#include "ui/shell/DeepLink.h"

#include <QUrl>
#include <limits>

namespace ui::shell {
namespace {

QString decode(const QString& part) {
    // "+" is a blank in a query written by a form; percent escapes decode as UTF-8.
    QString text = part;
    // Has to precede the percent decoding so that an escaped plus survives: "a%2Bb+c" becomes "a+b
    // c".
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

std::optional<DeepLink> DeepLink::parse(const QString& argument, const QString& mobileWebHost) {
    const bool marked = argument.contains(SCHEME_MARK) ||
                        (!mobileWebHost.isEmpty() && argument.contains(mobileWebHost, Qt::CaseInsensitive));
    if (!marked)
        return std::nullopt;
    const qsizetype question = argument.indexOf(QLatin1Char('?'));
    if (question <= 0)
        return std::nullopt;
    DeepLink link;
    const QString query = argument.mid(question + 1);
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // Decoding after the split keeps an escaped "&" or "=" inside its value.
        const QString name = decode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decode(pair.mid(eq + 1));
        // A repeated name overwrites the earlier value; "role=" yields 0, not none.
        if (name == QLatin1String("room"))
            link.room = value;
        else if (name == QLatin1String("screenName"))
            link.screenName = value;
        else if (name == QLatin1String("role"))
            link.role = readRole(value);
    }
    return link;
}

int DeepLink::readRole(const QString& value) {
    qint64 result = 0;
    qsizetype i = 0;
    const bool negative = value.startsWith(QLatin1Char('-'));
    if (negative || value.startsWith(QLatin1Char('+')))
        i = 1;
    bool any = false;
    // isDigit() also accepts other scripts' digits, which subtracting '0' would misread.
    for (; i < value.size() && value.at(i).isDigit() && value.at(i).unicode() < 128; ++i) {
        any = true;
        result = result * 10 + (value.at(i).unicode() - '0');
        // Testing after each digit keeps the qint64 from overflowing; "-2147483648" gives 0 too,
        // since the sign is applied last.
        if (result > std::numeric_limits<int>::max())
            return 0;
    }
    if (!any)
        return 0;
    return int(negative ? -result : result);
}

} // namespace ui::shell
