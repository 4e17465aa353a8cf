#pragma once

#include <QString>

namespace foundation::util::detail {

// The string helpers that both StringUtils classes share; only the room-address bounds differ, and
// those come in through BasicStringUtils below.
class StringUtilsBase {
public:
    // The only characters allowed in a room address.
    static inline const QString FBAPPSUFFIX_GOOD_CHARS = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // The folder in which the application's file is served on a web host; getFullyQualifiedURL cuts
    // the load address before it.
    static inline const QString APPLICATION_FOLDER_SEGMENT = QStringLiteral("/bin-release/");

    StringUtilsBase() = delete;

    // Present and not empty once trimmed.
    static bool isValidString(const QString& text);
    static bool isValidEmailAddress(const QString& text);
    // http:// or https://, a host, then a slash.
    static bool isValidURL(const QString& text);
    // The load address up to the application's folder segment, followed by path; raises
    // IllegalOperationError "Invalid host URL" when the address has no such segment.
    static QString getFullyQualifiedURL(const QString& path);
    static QString encodeURL(const QString& text);
    static QString decodeURL(const QString& text);
    static QString addHTTPProtocol(const QString& text);

    // The application's load address (by default the executable's file URL); tests and a web
    // deployment set it.
    static QString loadAddress();
    static void setLoadAddress(const QString& address);

protected:
    static bool hasOnlyGoodChars(const QString& text);
    static QString keepGoodChars(const QString& text);
};

// Bounds: minLength/maxLength of a valid room address (both included); a suggestion longer than
// cutAbove letters is cut to its first cutTo letters.
template <class Bounds> class BasicStringUtils : public StringUtilsBase {
public:
    static bool isValidFbAppSuffix(const QString& text) {
        if (text.isNull() || !hasOnlyGoodChars(text))
            return false;
        return text.size() >= Bounds::minLength && text.size() <= Bounds::maxLength;
    }

    static QString suggestFbAppSuffix(const QString& text) {
        QString result = keepGoodChars(text.trimmed().toLower());
        if (result.size() > Bounds::cutAbove)
            result.truncate(Bounds::cutTo);
        return result;
    }
};

} // namespace foundation::util::detail
