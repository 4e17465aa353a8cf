/*
 * Gives a default asset service that derived classes can override piece by piece. Getters hand out
 * shared pointers to the current lists, setters report a change, and the update, upload and remove
 * operations have empty bodies. Initialize fills the two protected pointers, which are null before
 * it runs.
 */
#pragma once

#include "services/IAssetServices.h"

namespace services {

namespace boundary {
class IServerAPI;
}

// The base asset service: empty lists, every upload allowed, operations that do nothing.
class AssetServices : public IAssetServices {
public:
    AssetServices();
    ~AssetServices() override;

    void Initialize(ISession& session) override;

    std::shared_ptr<FileList> Files() const override { return m_files; }
    void setFiles(std::shared_ptr<FileList> list) override;
    std::shared_ptr<VideoList> Videos() const override { return m_videos; }
    void setVideos(std::shared_ptr<VideoList> list) override;
    std::shared_ptr<WebUrlList> WebUrls() const override { return m_webUrls; }
    void setWebUrls(std::shared_ptr<WebUrlList> list) override;

    bool CanUploadFiles() const override { return true; }
    bool CanUploadWebUrls() const override { return true; }
    bool CanUploadVideos() const override { return true; }

    void UpdateFiles() override {}
    void UpdateVideos() override {}
    void UpdateWebUrls() override {}
    void UploadFile(FileReference&) override {}
    void UploadVideo(FileReference&) override {}
    void UploadWebUrl(const QString&) override {}
    void RemoveFile(const boundary::FileInfo&) override {}
    void RemoveVideo(const boundary::VideoInfo&) override {}
    void RemoveWebUrl(const boundary::WebUrlInfo&) override {}

protected:
    // Not owned: the session passed to Initialize must outlive the use of this pointer.
    ISession* _Session = nullptr;
    boundary::IServerAPI* _ServerAPI = nullptr;

private:
    template <class L> void replace(std::shared_ptr<L>& field, std::shared_ptr<L> list, const char* name);

    // Starts as an empty list, not null, so Files() can be read before the first setFiles; a null
    // passed to setFiles is stored as it is.
    std::shared_ptr<FileList> m_files = std::make_shared<FileList>();
    std::shared_ptr<VideoList> m_videos = std::make_shared<VideoList>();
    std::shared_ptr<WebUrlList> m_webUrls = std::make_shared<WebUrlList>();
};

} // namespace services
