/*
 * Turns each asset operation into one remoting call. Initialize must come first, since it opens
 * the connection that invoke requires. The public methods only choose the operation name, the AMF
 * arguments and the reader for the reply; invoke wraps the caller's handlers in a responder and
 * sends the call. Replies are converted to records before the result handler sees them.
 */
#include "services/boundary/AssetsService.h"

#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/Settings.h"

namespace services::boundary {

using platform::amf::Value;

namespace {
Value textOrNull(const QString& s) {
    return s.isNull() ? Value::null() : Value(s);
}
} // namespace

void AssetsService::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        // The session is kept before the settings are checked, so session() is set even when
        // opening the connection does not come about.
        m_session = &session;
        ErrorServices::EnsureVariableNotNull(session._Settings(), QStringLiteral("_Settings"));
        open(session._Settings()->ManageAssetsGatewayUrl());
    });
}

template <class T>
void AssetsService::invoke(const QString& operation, QList<Value> arguments,
                           std::function<T(const Value&)> read, Result<T> result, Status status) {
    // This guard covers only the sending; the handlers below have guards of their own because they
    // can run after invoke has returned.
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(connection(), QStringLiteral("connection"));
        platform::remoting::Responder responder;
        // The reader and handler are moved into the closure, which therefore owns them for as long
        // as the responder lives and refers to neither this object nor invoke's locals.
        responder.onResult = [read = std::move(read), result = std::move(result)](const Value& reply) {
            ErrorServices::guard([&] {
                // The reply is read even without a result handler, so a malformed one still raises
                // its FormatError inside the guard.
                const T value = read(reply);
                if (result)
                    result(value);
            });
        };
        // Set only when the caller gave a handler: an empty onStatus leaves the fault to the
        // connection's default handler, whereas a wrapper around an empty function would throw
        // when called.
        if (status)
            responder.onStatus = [status = std::move(status)](const platform::remoting::Fault& f) {
                ErrorServices::guard([&] { status(f); });
            };
        connection()->callWithArguments(operation, std::move(responder), std::move(arguments));
    });
}

void AssetsService::GetFiles(const QString& roomName, Result<QList<FileInfo>> result, Status status) {
    invoke<QList<FileInfo>>(GET_FILES, {textOrNull(roomName)}, &recordsFromValue<FileInfo>, std::move(result),
                            std::move(status));
}

void AssetsService::GetVideos(const QString& roomName, Result<QList<VideoInfo>> result, Status status) {
    invoke<QList<VideoInfo>>(GET_VIDEOS, {textOrNull(roomName)}, &recordsFromValue<VideoInfo>,
                             std::move(result), std::move(status));
}

void AssetsService::RemoveFile(const QString& roomName, const FileInfo& file, Result<FileInfo> result,
                               Status status) {
    // The whole record is sent, not just its ID, and the reply is read as a single record, not a
    // list.
    invoke<FileInfo>(REMOVE_FILE, {textOrNull(roomName), file.toValue()}, &FileInfo::fromValue,
                     std::move(result), std::move(status));
}

void AssetsService::RemoveVideo(const QString& roomName, const VideoInfo& video, Result<VideoInfo> result,
                                Status status) {
    invoke<VideoInfo>(REMOVE_VIDEO, {textOrNull(roomName), video.toValue()}, &VideoInfo::fromValue,
                      std::move(result), std::move(status));
}

void AssetsService::GetWebUrls(const QString& roomName, Result<QList<WebUrlInfo>> result, Status status) {
    invoke<QList<WebUrlInfo>>(GET_WEB_URLS, {textOrNull(roomName)}, &recordsFromValue<WebUrlInfo>,
                              std::move(result), std::move(status));
}

void AssetsService::AddWebUrl(const QString& roomName, const QString& url, Result<WebUrlInfo> result,
                              Status status) {
    // A null url goes out as AMF null and an empty one as an empty text; neither is stopped here.
    invoke<WebUrlInfo>(ADD_WEB_URL, {textOrNull(roomName), textOrNull(url)}, &WebUrlInfo::fromValue,
                       std::move(result), std::move(status));
}

void AssetsService::RemoveWebUrl(const QString& roomName, const WebUrlInfo& webUrl, Result<WebUrlInfo> result,
                                 Status status) {
    invoke<WebUrlInfo>(REMOVE_WEB_URL, {textOrNull(roomName), webUrl.toValue()}, &WebUrlInfo::fromValue,
                       std::move(result), std::move(status));
}

} // namespace services::boundary
