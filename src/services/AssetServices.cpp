/*
 * Holds the three asset lists and swaps them on request, telling observers of each swap by
 * property name. The setters all go through replace(), which compares, stores and reports.
 * Initialize only keeps pointers to the session and its server API for use by derived classes.
 */
#include "services/AssetServices.h"

#include "services/ErrorServices.h"
#include "services/ISession.h"

namespace services {

AssetServices::AssetServices() = default;

AssetServices::~AssetServices() = default;

void AssetServices::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        _Session = &session;
        _ServerAPI = session.ServerAPI();
    });
}

template <class L>
void AssetServices::replace(std::shared_ptr<L>& field, std::shared_ptr<L> list, const char* name) {
    // Compares the pointers, not the contents of the lists.
    if (field == list)
        return;
    // The old list is held here until the report is out, so the raw pointer in it stays valid for
    // observers.
    auto old = std::exchange(field, std::move(list));
    // The lists are no QObjects: the report carries whether a list was there, observers read the new one.
    notifyPropertyChange(nullptr, name, QVariant::fromValue(static_cast<void*>(old.get())),
                         QVariant::fromValue(static_cast<void*>(field.get())));
}

void AssetServices::setFiles(std::shared_ptr<FileList> list) {
    replace(m_files, std::move(list), "Files");
}

void AssetServices::setVideos(std::shared_ptr<VideoList> list) {
    replace(m_videos, std::move(list), "Videos");
}

void AssetServices::setWebUrls(std::shared_ptr<WebUrlList> list) {
    replace(m_webUrls, std::move(list), "WebUrls");
}

} // namespace services
