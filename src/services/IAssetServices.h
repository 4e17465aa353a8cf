/*
 * Defines the contract for reading and changing a room's assets, kept as three parallel sets of
 * operations over one list template. The update, upload and remove calls return nothing; their
 * outcome shows in the lists.
 */
#pragma once

#include "platform/core/Observable.h"
#include "services/AssetList.h"
#include "services/IRequireSession.h"
#include "services/boundary/AssetInfo.h"

#include <memory>

namespace services {

class FileReference;

using FileList = AssetList<boundary::FileInfo>;
using VideoList = AssetList<boundary::VideoInfo>;
using WebUrlList = AssetList<boundary::WebUrlInfo>;

// A room's asset lists (files, videos, web pages) and the operations that read and change them.
class IAssetServices : public platform::Observable, public IRequireSession {
public:
    // The list is shared: a caller may go on holding it after the setter has put another in its
    // place.
    virtual std::shared_ptr<FileList> Files() const = 0;
    virtual void setFiles(std::shared_ptr<FileList> list) = 0;
    virtual std::shared_ptr<VideoList> Videos() const = 0;
    virtual void setVideos(std::shared_ptr<VideoList> list) = 0;
    virtual std::shared_ptr<WebUrlList> WebUrls() const = 0;
    virtual void setWebUrls(std::shared_ptr<WebUrlList> list) = 0;

    virtual bool CanUploadFiles() const = 0;
    virtual bool CanUploadWebUrls() const = 0;
    virtual bool CanUploadVideos() const = 0;

    virtual void UpdateFiles() = 0;
    virtual void UpdateVideos() = 0;
    virtual void UpdateWebUrls() = 0;
    // The file is passed by reference and stays the caller's, who has to keep it alive until the
    // upload ends for the completion to be heard.
    virtual void UploadFile(FileReference& file) = 0;
    virtual void UploadVideo(FileReference& file) = 0;
    virtual void UploadWebUrl(const QString& url) = 0;
    virtual void RemoveFile(const boundary::FileInfo& file) = 0;
    virtual void RemoveVideo(const boundary::VideoInfo& video) = 0;
    virtual void RemoveWebUrl(const boundary::WebUrlInfo& webUrl) = 0;
};

} // namespace services
