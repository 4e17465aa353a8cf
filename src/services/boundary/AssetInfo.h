#pragma once

#include "platform/amf/Value.h"

#include <QString>

namespace services::boundary {

// The asset records as the assets gateway sends and takes them (typed objects of these names).

struct FileInfo {
    static inline const QString CLASS_NAME = QStringLiteral("FileInfo");
    QString ID;
    QString FileName;
    QString FileUrl;
    QString ThumbnailUrl;

    platform::amf::Value toValue() const;
    // Raises a FormatError for a value that is not such a record.
    static FileInfo fromValue(const platform::amf::Value& value);
    bool operator==(const FileInfo&) const = default;
};

struct VideoInfo {
    static inline const QString CLASS_NAME = QStringLiteral("VideoInfo");
    QString ID;
    QString VideoName;
    QString StreamName;

    platform::amf::Value toValue() const;
    static VideoInfo fromValue(const platform::amf::Value& value);
    bool operator==(const VideoInfo&) const = default;
};

struct WebUrlInfo {
    static inline const QString CLASS_NAME = QStringLiteral("WebUrlInfo");
    QString ID;
    QString Url;

    platform::amf::Value toValue() const;
    static WebUrlInfo fromValue(const platform::amf::Value& value);
    bool operator==(const WebUrlInfo&) const = default;
};

// A reply list of records (an array or a collection wrapper); raises a FormatError otherwise.
template <class T> QList<T> recordsFromValue(const platform::amf::Value& value);

} // namespace services::boundary
