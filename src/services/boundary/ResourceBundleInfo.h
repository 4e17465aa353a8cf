#pragma once

#include "platform/amf/Value.h"

#include <QList>
#include <QString>
#include <optional>

namespace services::boundary {

// One text of a locale bundle as the resources gateway sends it.
struct ResourcePairInfo {
    QString Key;
    QString Value;
};

// One reply of the resources gateway: a locale's bundle. `Resources` is none when the reply
// carried none.
struct ResourceBundleInfo {
    static inline const QString CLASS_NAME = QStringLiteral("ResourceBundleInfo");
    static inline const QString PAIR_CLASS_NAME = QStringLiteral("ResourcePairInfo");

    QString Locale;
    QString Name;
    std::optional<QList<ResourcePairInfo>> Resources;

    // Reads a reply (typed or anonymous objects; the list as an array or a collection wrapper).
    // Raises a FormatError naming what is wrong with a reply that is not such an object.
    static ResourceBundleInfo fromValue(const platform::amf::Value& value);
};

} // namespace services::boundary
