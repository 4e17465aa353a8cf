#pragma once

#include "Arguments.h"
#include "AssetStore.h"

#include <functional>

namespace standin::gateways {

// The seven "AssetsService" calls over an AssetStore. The first argument of each is the room name
// (text); a call without one is answered with a fault. Records travel as typed objects:
// FileInfo {ID, FileName, FileUrl, ThumbnailUrl}, VideoInfo {ID, VideoName, StreamName},
// WebUrlInfo {ID, Url}; a record given to a Remove call is found by its ID, and an unknown ID is
// answered with the fault "Server.ResourceNotFound".
class AssetsGateway {
public:
    static inline const QString GET_FILES = QStringLiteral("AssetsService.GetFiles");
    static inline const QString GET_VIDEOS = QStringLiteral("AssetsService.GetVideos");
    static inline const QString REMOVE_FILE = QStringLiteral("AssetsService.RemoveFile");
    static inline const QString REMOVE_VIDEO = QStringLiteral("AssetsService.RemoveVideo");
    static inline const QString GET_WEB_URLS = QStringLiteral("AssetsService.GetWebUrls");
    static inline const QString ADD_WEB_URL = QStringLiteral("AssetsService.AddWebUrl");
    static inline const QString REMOVE_WEB_URL = QStringLiteral("AssetsService.RemoveWebUrl");

    static inline const QString FILE_CLASS = QStringLiteral("FileInfo");
    static inline const QString VIDEO_CLASS = QStringLiteral("VideoInfo");
    static inline const QString WEB_URL_CLASS = QStringLiteral("WebUrlInfo");

    // `fileUrl(room, fileName)` gives the address a stored file is served at.
    AssetsGateway(AssetStore& store, std::function<QString(const QString&, const QString&)> fileUrl);

    void install(const Registrar& add);

    amf::Value toValue(const QString& room, const FileAsset& f) const;
    static amf::Value toValue(const VideoAsset& v);
    static amf::Value toValue(const WebUrlAsset& w);

private:
    AssetStore& m_store;
    std::function<QString(const QString&, const QString&)> m_fileUrl;
};

} // namespace standin::gateways
