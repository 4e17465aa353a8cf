/*
 * Converts the asset records to and from typed AMF objects. Outgoing texts pass through
 * textOrNull; incoming values are first checked to be objects, then read member by member through
 * field, which raises a FormatError for a value of the wrong type. recordsFromValue applies a
 * record's fromValue to each element of a reply list.
 */
#include "services/boundary/AssetInfo.h"

#include "platform/core/Error.h"

namespace services::boundary {

using platform::amf::Value;

namespace {

// Keeps null and empty apart: a null QString goes out as AMF null, an empty one as an empty text.
Value textOrNull(const QString& s) {
    return s.isNull() ? Value::null() : Value(s);
}

// A field as text: numbers (ids) as their text form, none as a null text.
QString field(const Value& record, const char* name, const QString& kind) {
    const Value v = record[name];
    if (v.isNullOrUndefined())
        return {};
    // An id sent as the number 42 is kept as the text "42", and toValue later sends it back as
    // text.
    if (v.isString() || v.isNumber())
        return v.toString();
    throw platform::FormatError(kind + QLatin1Char('.') + QLatin1String(name) +
                                QStringLiteral(" is not a text"));
}

void expectObject(const Value& v, const QString& kind) {
    if (!v.isObject())
        throw platform::FormatError(QStringLiteral("A ") + kind + QStringLiteral(" is not an object"));
}

} // namespace

Value FileInfo::toValue() const {
    return Value::typedObject(CLASS_NAME, {{"ID", textOrNull(ID)},
                                           {"FileName", textOrNull(FileName)},
                                           {"FileUrl", textOrNull(FileUrl)},
                                           {"ThumbnailUrl", textOrNull(ThumbnailUrl)}});
}

FileInfo FileInfo::fromValue(const Value& v) {
    expectObject(v, CLASS_NAME);
    // The braces fill the members in their declaration order; all are QString, so a swapped pair
    // would still compile.
    return {field(v, "ID", CLASS_NAME), field(v, "FileName", CLASS_NAME), field(v, "FileUrl", CLASS_NAME),
            field(v, "ThumbnailUrl", CLASS_NAME)};
}

Value VideoInfo::toValue() const {
    return Value::typedObject(CLASS_NAME, {{"ID", textOrNull(ID)},
                                           {"VideoName", textOrNull(VideoName)},
                                           {"StreamName", textOrNull(StreamName)}});
}

VideoInfo VideoInfo::fromValue(const Value& v) {
    expectObject(v, CLASS_NAME);
    return {field(v, "ID", CLASS_NAME), field(v, "VideoName", CLASS_NAME),
            field(v, "StreamName", CLASS_NAME)};
}

Value WebUrlInfo::toValue() const {
    return Value::typedObject(CLASS_NAME, {{"ID", textOrNull(ID)}, {"Url", textOrNull(Url)}});
}

WebUrlInfo WebUrlInfo::fromValue(const Value& v) {
    expectObject(v, CLASS_NAME);
    return {field(v, "ID", CLASS_NAME), field(v, "Url", CLASS_NAME)};
}

template <class T> QList<T> recordsFromValue(const Value& value) {
    Value list = value.isExternalizable() ? value.externalBody() : value;
    // No list counts as an empty list, not as an error.
    if (list.isNullOrUndefined())
        return {};
    if (!list.isArray())
        throw platform::FormatError(QStringLiteral("A list of ") + T::CLASS_NAME +
                                    QStringLiteral(" is not a list"));
    QList<T> out;
    out.reserve(list.size());
    // One bad record raises out of the loop, so the caller gets the whole list or none of it.
    for (const Value& v : list.elements())
        out.append(T::fromValue(v));
    return out;
}

// The template body is only in this source, so a further record type needs its own instantiation
// here, or its callers fail to link.
template QList<FileInfo> recordsFromValue<FileInfo>(const Value&);
template QList<VideoInfo> recordsFromValue<VideoInfo>(const Value&);
template QList<WebUrlInfo> recordsFromValue<WebUrlInfo>(const Value&);

} // namespace services::boundary
