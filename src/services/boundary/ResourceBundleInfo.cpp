/*
 * Turns one gateway reply into a bundle and throws a FormatError at the first field of the wrong
 * type, so that a caller gets a whole bundle or none.
 */
#include "services/boundary/ResourceBundleInfo.h"

#include "platform/core/Error.h"

namespace services::boundary {

using platform::amf::Value;

namespace {
// A missing text is no error and reads as a null string; `what` names the field in the error
// raised for other types.
QString text(const Value& v, const QString& what) {
    if (v.isNullOrUndefined())
        return {};
    if (!v.isString())
        throw platform::FormatError(what + QStringLiteral(" is not a text"));
    return v.toString();
}
} // namespace

ResourceBundleInfo ResourceBundleInfo::fromValue(const Value& value) {
    if (!value.isObject())
        throw platform::FormatError(QStringLiteral("A locale bundle reply is not an object"));
    ResourceBundleInfo info;
    info.Locale = text(value["Locale"], QStringLiteral("ResourceBundleInfo.Locale"));
    info.Name = text(value["Name"], QStringLiteral("ResourceBundleInfo.Name"));
    Value list = value["Resources"];
    if (list.isExternalizable())
        list = list.externalBody();
    // Returning here leaves Resources unset, whereas an empty array goes on and gives a list with
    // no entries.
    if (list.isNullOrUndefined())
        return info;
    if (!list.isArray())
        throw platform::FormatError(QStringLiteral("ResourceBundleInfo.Resources is not a list"));
    QList<ResourcePairInfo> pairs;
    pairs.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Value entry = list.at(i);
        const QString where = QStringLiteral("ResourceBundleInfo.Resources[%1]").arg(i);
        // The Key is required, but the Value may be missing. A number as the third entry's Value
        // raises an error naming "ResourceBundleInfo.Resources[2].Value".
        if (!entry.isObject() || !entry["Key"].isString())
            throw platform::FormatError(where + QStringLiteral(" has no Key"));
        pairs.append({entry["Key"].toString(), text(entry["Value"], where + QStringLiteral(".Value"))});
    }
    info.Resources = std::move(pairs);
    return info;
}

} // namespace services::boundary
