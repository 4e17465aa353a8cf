/*
 * Keeps a room's lists of files, videos and web pages in step with the server. A request carries
 * the current room name to the gateway object, and the answer replaces a whole list or, for an
 * added web page, extends the present one. Removals, and uploads of files and videos, leave the
 * lists alone and trigger a fresh read on success. Initialize has to come first, because the
 * gateway object exists only from then on.
 */
#include "services/HXAssetServices.h"

#include "roomapi/api/HalvexAPI.h"
#include "services/ErrorServices.h"
#include "services/FileReference.h"
#include "services/ISession.h"
#include "services/Settings.h"
#include "services/boundary/AssetsService.h"

namespace services {

using boundary::FileInfo;
using boundary::VideoInfo;
using boundary::WebUrlInfo;

HXAssetServices::HXAssetServices() = default;

HXAssetServices::~HXAssetServices() {
    // The listeners hold a raw this and the files may outlive this service, so they are taken off
    // here; an entry whose file is already destroyed reads as null and is passed over.
    for (const QPointer<FileReference>& file : m_uploads) {
        if (file)
            file->removeListenersOf(this);
    }
}

void HXAssetServices::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        AssetServices::Initialize(session);
        m_assetsService = std::make_unique<boundary::AssetsService>();
        // The change is reported before the new object receives the session, so a listener must
        // not expect it to be initialized yet.
        notifyPropertyChange(nullptr, "_AssetsService", QVariant(),
                             QVariant::fromValue(static_cast<void*>(m_assetsService.get())));
        m_assetsService->Initialize(session);
    });
}

QString HXAssetServices::roomName() const {
    // Without a session or API the result is a null string, which upload tells apart from an empty
    // name.
    const roomapi::HalvexAPI* api = _Session ? _Session->API() : nullptr;
    return api ? api->RoomName() : QString();
}

void HXAssetServices::UpdateFiles() {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_assetsService.get(), QStringLiteral("_AssetsService"));
        // The callback has its own guard because the outer one covers just the making of the
        // request. The answer becomes a new list object, so a holder of the former shared pointer
        // keeps the former contents.
        m_assetsService->GetFiles(roomName(), [this](const QList<FileInfo>& files) {
            ErrorServices::guard([&] { setFiles(std::make_shared<FileList>(files)); });
        });
    });
}

void HXAssetServices::UpdateVideos() {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_assetsService.get(), QStringLiteral("_AssetsService"));
        m_assetsService->GetVideos(roomName(), [this](const QList<VideoInfo>& videos) {
            ErrorServices::guard([&] { setVideos(std::make_shared<VideoList>(videos)); });
        });
    });
}

void HXAssetServices::UpdateWebUrls() {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_assetsService.get(), QStringLiteral("_AssetsService"));
        m_assetsService->GetWebUrls(roomName(), [this](const QList<WebUrlInfo>& urls) {
            ErrorServices::guard([&] { setWebUrls(std::make_shared<WebUrlList>(urls)); });
        });
    });
}

void HXAssetServices::RemoveFile(const FileInfo& file) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_assetsService.get(), QStringLiteral("_AssetsService"));
        // The answer's argument is ignored and the whole list read again; UpdateFiles brings its
        // own guard.
        m_assetsService->RemoveFile(roomName(), file, [this](const FileInfo&) { UpdateFiles(); });
    });
}

void HXAssetServices::RemoveVideo(const VideoInfo& video) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_assetsService.get(), QStringLiteral("_AssetsService"));
        m_assetsService->RemoveVideo(roomName(), video, [this](const VideoInfo&) { UpdateVideos(); });
    });
}

void HXAssetServices::RemoveWebUrl(const WebUrlInfo& webUrl) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_assetsService.get(), QStringLiteral("_AssetsService"));
        m_assetsService->RemoveWebUrl(roomName(), webUrl, [this](const WebUrlInfo&) { UpdateWebUrls(); });
    });
}

void HXAssetServices::UploadWebUrl(const QString& url) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_assetsService.get(), QStringLiteral("_AssetsService"));
        // The answer carries the new entry, so no second read is needed.
        m_assetsService->AddWebUrl(roomName(), url, [this](const WebUrlInfo& added) {
            ErrorServices::guard([&] { WebUrls()->append(added); });
        });
    });
}

void HXAssetServices::UploadFile(FileReference& file) {
    upload(file, &HXAssetServices::UpdateFiles);
}

void HXAssetServices::UploadVideo(FileReference& file) {
    upload(file, &HXAssetServices::UpdateVideos);
}

void HXAssetServices::upload(FileReference& file, void (HXAssetServices::*reread)()) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(_Session, QStringLiteral("session"));
        ErrorServices::EnsureVariableNotNull(_Session->_Settings(), QStringLiteral("_Settings"));
        // Only the completion is listened for; a failed upload re-reads nothing.
        // The latest upload of a file decides which list its completion re-reads.
        const platform::ListenerKey key{this, "upload complete"};
        // Without this removal, a file sent by UploadFile and then by UploadVideo could re-read
        // both lists instead of the videos alone.
        file.removeEventListener(FileReference::COMPLETE, key);
        file.addEventListener(FileReference::COMPLETE, key, [this, reread](platform::Event&) {
            ErrorServices::guard([&] { (this->*reread)(); });
        });
        // Entries of destroyed files have turned null; dropping them here keeps the list from
        // growing with each upload.
        m_uploads.removeAll(nullptr);
        if (!m_uploads.contains(&file))
            m_uploads.append(&file);
        QList<QPair<QString, QString>> variables;
        const QString room = roomName();
        // The test is for null, so an empty room name is still sent as an empty variable.
        if (!room.isNull())
            variables.append({TICKET_VARIABLE, room});
        // Starts last, once the listener is in place, so that no completion can be missed.
        file.upload(QUrl(_Session->_Settings()->UploadAssetsUrl()), variables);
    });
}

} // namespace services
