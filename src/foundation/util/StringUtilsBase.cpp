/*
 * Checks and reshapes text for room addresses, email addresses and URLs, and builds URLs relative
 * to the application's own location. The mutable state kept between calls is the stored load
 * address: setLoadAddress writes it, and getFullyQualifiedURL reads it through loadAddress. The
 * two character helpers do the filtering for the room-address functions of BasicStringUtils, which
 * add the length bounds.
 */
#include "foundation/util/StringUtilsBase.h"

#include "platform/core/Error.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace foundation::util::detail {
namespace {

QString& storedLoadAddress() {
    static QString address;
    return address;
}

void replaceFirst(QString& text, const QString& from, const QString& to) {
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to);
}

} // namespace

// Empty text passes, so the caller's minimum length has to reject it. Capitals fail, because the
// allowed set holds lower-case letters only.
bool StringUtilsBase::hasOnlyGoodChars(const QString& text) {
    for (QChar c : text)
        if (!FBAPPSUFFIX_GOOD_CHARS.contains(c))
            return false;
    return true;
}

// Drops characters without putting anything in their place: "my room 2" becomes "myroom". Callers
// lower-case first, or capitals would be lost too.
QString StringUtilsBase::keepGoodChars(const QString& text) {
    QString kept;
    for (QChar c : text)
        if (FBAPPSUFFIX_GOOD_CHARS.contains(c))
            kept.append(c);
    return kept;
}

bool StringUtilsBase::isValidString(const QString& text) {
    return !text.isNull() && !text.trimmed().isEmpty();
}

bool StringUtilsBase::isValidEmailAddress(const QString& text) {
    if (!isValidString(text))
        return false;
    const QString address = text.trimmed().toLower();
    // The pattern's character classes accept dots in a row, so "a@b..com" would match without this
    // test.
    if (address.contains(QLatin1String("..")))
        return false;
    static const QRegularExpression EMAIL_REGEX(
        QStringLiteral("^[a-z0-9._%+'-]+@[a-z0-9.-]+\\.(?:[a-z]{2,4}|travel|museum)$"),
        QRegularExpression::CaseInsensitiveOption);
    return EMAIL_REGEX.match(address).hasMatch();
}

bool StringUtilsBase::isValidURL(const QString& text) {
    if (!isValidString(text))
        return false;
    // The slash after the host is required and the scheme must be in lower case.
    static const QRegularExpression URL_REGEX(QStringLiteral("^https?://[^/]+/"));
    return URL_REGEX.match(text.trimmed()).hasMatch();
}

QString StringUtilsBase::loadAddress() {
    QString& stored = storedLoadAddress();
    // The default is worked out on each call and not stored, so setting an empty address brings it
    // back. With no application object the result is empty, and getFullyQualifiedURL then throws.
    if (stored.isEmpty() && QCoreApplication::instance())
        return QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString();
    return stored;
}

void StringUtilsBase::setLoadAddress(const QString& address) {
    storedLoadAddress() = address;
}

QString StringUtilsBase::getFullyQualifiedURL(const QString& path) {
    const QString address = loadAddress();
    const qsizetype at = address.indexOf(APPLICATION_FOLDER_SEGMENT);
    if (at < 0)
        throw platform::IllegalOperationError(QStringLiteral("Invalid host URL"));
    // The cut falls before the segment's leading slash, so path has to bring its own:
    // "/x/bin-release/run" with "/a" gives "/x/a".
    return address.left(at) + path;
}

QString StringUtilsBase::encodeURL(const QString& text) {
    // As a URI component: letters, digits and - _ . ! ~ * ' ( ) stay as they are.
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
    replaceFirst(encoded, QStringLiteral("'"), QStringLiteral("%27"));
    replaceFirst(encoded, QStringLiteral("~"), QStringLiteral("%7E"));
    replaceFirst(encoded, QStringLiteral("!"), QStringLiteral("%21"));
    replaceFirst(encoded, QStringLiteral("*"), QStringLiteral("%2A"));
    replaceFirst(encoded, QStringLiteral("("), QStringLiteral("%28"));
    replaceFirst(encoded, QStringLiteral(")"), QStringLiteral("%29"));
    return encoded;
}

QString StringUtilsBase::decodeURL(const QString& text) {
    QString decoded = QUrl::fromPercentEncoding(text.toUtf8());
    replaceFirst(decoded, QStringLiteral("%27"), QStringLiteral("'"));
    replaceFirst(decoded, QStringLiteral("%7E"), QStringLiteral("~"));
    replaceFirst(decoded, QStringLiteral("%21"), QStringLiteral("!"));
    replaceFirst(decoded, QStringLiteral("%2A"), QStringLiteral("*"));
    replaceFirst(decoded, QStringLiteral("%28"), QStringLiteral("("));
    replaceFirst(decoded, QStringLiteral("%29"), QStringLiteral(")"));
    return decoded;
}

QString StringUtilsBase::addHTTPProtocol(const QString& text) {
    if (text.isEmpty())
        return text;
    static const QRegularExpression SCHEME(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (SCHEME.match(text).hasMatch())
        return text;
    return QStringLiteral("http://") + text;
}

} // namespace foundation::util::detail
