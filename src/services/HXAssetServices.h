#pragma once

#include "services/AssetServices.h"

#include <QList>
#include <QPointer>
#include <memory>

namespace services {

class FileReference;
namespace boundary {
class AssetsService;
}

// The asset service over the assets gateway and the upload address. Every call names the room by
// the room API's RoomName at the moment of the call; every gateway call is made without a status
// handler, so its faults go to the client's default handler and no list changes.
class HXAssetServices : public AssetServices {
public:
    HXAssetServices();
    ~HXAssetServices() override;

    void Initialize(ISession& session) override;

    boundary::AssetsService* _AssetsService() const { return m_assetsService.get(); }

    void UpdateFiles() override;
    void UpdateVideos() override;
    void UpdateWebUrls() override;
    void UploadFile(FileReference& file) override;
    void UploadVideo(FileReference& file) override;
    void UploadWebUrl(const QString& url) override;
    void RemoveFile(const boundary::FileInfo& file) override;
    void RemoveVideo(const boundary::VideoInfo& video) override;
    void RemoveWebUrl(const boundary::WebUrlInfo& webUrl) override;

    // The form variable that names the room in an upload.
    static inline const QString TICKET_VARIABLE = QStringLiteral("ticket");

private:
    QString roomName() const;
    void upload(FileReference& file, void (HXAssetServices::*reread)());

    std::unique_ptr<boundary::AssetsService> m_assetsService;
    QList<QPointer<FileReference>> m_uploads; // whose completion this service listens to
};

} // namespace services
