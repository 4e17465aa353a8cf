/*
 * Declares typed operations over the connection inherited from GatewayClient. Results and faults
 * come back through the handlers passed to each call, never as return values, and every operation
 * depends on Initialize having opened the connection.
 */
#pragma once

#include "services/IRequireSession.h"
#include "services/boundary/AssetInfo.h"
#include "services/boundary/GatewayClient.h"

#include <functional>

namespace services {
class ISession;
}

namespace services::boundary {

// The client of the assets gateway at the settings' ManageAssetsGatewayUrl. Each operation takes
// the call's arguments, a result handler and a status handler (none: the default handler).
class AssetsService : public GatewayClient, public IRequireSession {
public:
    // These names go over the wire as they stand, so they have to match the gateway's operations
    // and not the C++ method names.
    static inline const QString GET_FILES = QStringLiteral("AssetsService.GetFiles");
    static inline const QString GET_VIDEOS = QStringLiteral("AssetsService.GetVideos");
    static inline const QString REMOVE_FILE = QStringLiteral("AssetsService.RemoveFile");
    static inline const QString REMOVE_VIDEO = QStringLiteral("AssetsService.RemoveVideo");
    static inline const QString GET_WEB_URLS = QStringLiteral("AssetsService.GetWebUrls");
    static inline const QString ADD_WEB_URL = QStringLiteral("AssetsService.AddWebUrl");
    static inline const QString REMOVE_WEB_URL = QStringLiteral("AssetsService.RemoveWebUrl");

    // The reference is to a local of the reply closure and ends with the handler; copy the value
    // to keep it.
    template <class T> using Result = std::function<void(const T&)>;
    using Status = std::function<void(const platform::remoting::Fault&)>;

    void Initialize(ISession& session) override;

    void GetFiles(const QString& roomName, Result<QList<FileInfo>> result, Status status = {});
    void GetVideos(const QString& roomName, Result<QList<VideoInfo>> result, Status status = {});
    // Takes the full record, as the list call returned it, because all its members are sent.
    void RemoveFile(const QString& roomName, const FileInfo& file, Result<FileInfo> result,
                    Status status = {});
    void RemoveVideo(const QString& roomName, const VideoInfo& video, Result<VideoInfo> result,
                     Status status = {});
    void GetWebUrls(const QString& roomName, Result<QList<WebUrlInfo>> result, Status status = {});
    void AddWebUrl(const QString& roomName, const QString& url, Result<WebUrlInfo> result,
                   Status status = {});
    void RemoveWebUrl(const QString& roomName, const WebUrlInfo& webUrl, Result<WebUrlInfo> result,
                      Status status = {});

    // Null until Initialize has run.
    ISession* session() const { return m_session; }

private:
    // Defined in the source file, so it can be instantiated only there; T is the type read from
    // the reply.
    template <class T>
    void invoke(const QString& operation, QList<platform::amf::Value> arguments,
                std::function<T(const platform::amf::Value&)> read, Result<T> result, Status status);

    // Not owned; the session has to outlive its use through this pointer.
    ISession* m_session = nullptr;
};

} // namespace services::boundary
