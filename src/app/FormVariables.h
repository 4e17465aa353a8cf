#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace app {

// Name/value pairs of a URL-encoded form, in order.
using FormPairs = QList<QPair<QString, QString>>;

// The URL-encoded variables the web services answer with and accept ("name=value&...").
// Decoding is strict, because a reply that is not such a text must not pass for one: a part without
// "=", an empty name, a broken "%" escape or bytes that are not UTF-8 make it fail with a message.
// "+" is a blank. Empty parts (a trailing "&") are skipped.
class FormVariables {
public:
    static constexpr qsizetype MAX_PAIRS = 4096;

    static std::optional<FormPairs> decode(const QByteArray& text, QString* error = nullptr);
    static QByteArray encode(const FormPairs& pairs);
    // The value of the first pair of that name; none when absent.
    static std::optional<QString> value(const FormPairs& pairs, const QString& name);

    // Integers as the services write them: leading white space, an optional sign, "0x"/"0X" for
    // hexadecimal (a leading zero is still decimal), digits up to the first other character,
    // wrapping modulo 2^32. `ok` tells whether any digit was read (no digits gives 0).
    static quint32 parseInteger(const QString& text, bool* ok = nullptr);
};

} // namespace app
