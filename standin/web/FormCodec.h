#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace standin::web {

using FormPairs = QList<QPair<QString, QString>>;

// The form encoding the hosted service speaks (ASP.NET style): letters, digits and "-_.~" stay,
// a blank becomes "+", everything else the percent escapes of its UTF-8 bytes. So a literal plus
// sign always travels as "%2B" and a "+" on the wire always means a blank.
QByteArray encodeFormValue(const QString& value);
QByteArray encodeForm(const FormPairs& pairs);

// Reads "name=value&..." with the same rules: "+" is a blank, "%XX" a byte; a broken escape stays
// as written, bytes that are not UTF-8 become replacement characters, a part without "=" is a
// name with an empty value and empty parts are skipped. Never fails: the input is hostile.
FormPairs decodeForm(const QByteArray& text);
QString decodeFormValue(const QByteArray& text);

// The value of the last pair named `name`, or none.
std::optional<QString> formValue(const FormPairs& pairs, const QString& name);

// Integers as the service's clients write them: leading blanks, an optional sign, "0x" for
// hexadecimal, digits up to the first other character; no digits gives 0. Wraps modulo 2^32.
quint32 parseFormInteger(const QString& text);

} // namespace standin::web
