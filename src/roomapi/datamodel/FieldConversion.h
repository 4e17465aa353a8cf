#pragma once

#include "platform/amf/Value.h"

#include <QDateTime>
#include <QString>

// How a value of a record becomes a row field of its declared type, and back. The numeric and
// Boolean rules are the AMF values' coercions (a text that is no number gives NaN, then 0 as an
// int); they never fail. A Date takes only a date or null; rows, lists and streams take nothing
// from a record. What a field cannot take fails with a TypeError naming the field.
namespace roomapi::convert {

int toInt(const platform::amf::Value& v);
double toNumber(const platform::amf::Value& v);
bool toBoolean(const platform::amf::Value& v);
// Null and undefined give the null text, anything else its text form.
QString toString(const platform::amf::Value& v);
// A date, or null (the invalid date) for null and undefined; anything else fails.
QDateTime toDate(const platform::amf::Value& v, const QString& table, const QString& field);

// The error for a value that a field cannot take.
[[noreturn]] void refuse(const QString& valueText, const char* typeName, const QString& table,
                         const QString& field);

inline platform::amf::Value fromInt(int v) {
    return v;
}
inline platform::amf::Value fromNumber(double v) {
    return v;
}
inline platform::amf::Value fromBoolean(bool v) {
    return v;
}
platform::amf::Value fromString(const QString& v);
platform::amf::Value fromDate(const QDateTime& v);

// A copy of a record that shares nothing with it: objects, arrays, vectors and dictionaries are
// copied too, aliases stay aliases and a back reference to a container being copied stays weak,
// as the decoder makes it. Depth is bounded by the decoder's nesting limit.
platform::amf::Value deepCopy(const platform::amf::Value& v);
// The same, for a record whose members the caller has already taken.
platform::amf::Value copyRecord(const platform::amf::Value& record, const platform::amf::MemberView& members);

} // namespace roomapi::convert
