/*
 * Keeps files, videos and web addresses per room in memory, and a running total of the bytes the
 * files and videos hold. An add finds or creates the room, then replaces an entry with the same
 * key or appends one with a new id, checking the limits on the way. A removal takes the entry out,
 * hands it back to the caller and lowers the total. The references and pointers given out point
 * into the lists, so use them before the store changes again.
 */
#include "AssetStore.h"

#include "platform/core/Error.h"

#include <QFileInfo>

namespace standin::gateways {

using platform::ArgumentError;

namespace {

// Call this only before an append: a list of 999 passes and one of 1000 throws. Replacing an entry
// does not need it, as the list does not grow.
template <class List> void checkRoomForOneMore(const List& list) {
    if (list.size() >= AssetStore::kMaxItemsPerList)
        throw ArgumentError(QStringLiteral("The room holds %1 assets of this kind already")
                                .arg(AssetStore::kMaxItemsPerList));
}

template <class List>
auto takeById(List& list, const QString& id) -> std::optional<typename List::value_type> {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return list.takeAt(i);
    return std::nullopt;
}

} // namespace

const RoomAssets* AssetStore::room(const QString& name) const {
    const auto it = m_rooms.constFind(name);
    return it == m_rooms.constEnd() ? nullptr : &it.value();
}

// Creates the room on first use. The room limit applies only to a new name, so rooms already
// present keep accepting assets when the store holds kMaxRooms of them.
RoomAssets& AssetStore::roomFor(const QString& name) {
    if (name.isEmpty())
        throw ArgumentError(QStringLiteral("No room name"));
    if (name.size() > kMaxNameLength)
        throw ArgumentError(QStringLiteral("Room name longer than %1 characters").arg(kMaxNameLength));
    if (!m_rooms.contains(name) && m_rooms.size() >= kMaxRooms)
        throw ArgumentError(QStringLiteral("More than %1 rooms hold assets").arg(kMaxRooms));
    return m_rooms[name];
}

// Books the change in size, or throws and leaves the total as it was. With 250 MiB stored,
// replacing 10 MiB by 15 MiB gives 255 MiB and passes; reaching exactly 256 MiB passes too.
// Callers run it before they touch an entry, so a refused replacement keeps the old content.
void AssetStore::reserveBytes(qint64 adding, qint64 replacing) {
    if (m_storedBytes - replacing + adding > kMaxStoredBytes)
        throw ArgumentError(QStringLiteral("The asset store is full (%1 bytes)").arg(kMaxStoredBytes));
    m_storedBytes += adding - replacing;
}

const FileAsset& AssetStore::addFile(const QString& room, const QString& fileName,
                                     const QByteArray& contentType, const QByteArray& bytes) {
    RoomAssets& r = roomFor(room);
    // The cleaned name is the key, so "a/plan.pdf" and "b/plan.pdf" from a client are the same
    // file in a room.
    const QString safe = safeFileName(fileName);
    for (FileAsset& f : r.files) {
        if (f.fileName == safe) {
            reserveBytes(bytes.size(), f.bytes.size());
            f.contentType = contentType;
            f.bytes = bytes;
            return f;
        }
    }
    // The list check must precede the booking: the other way round, a full list would throw with
    // bytes already counted that no entry holds.
    checkRoomForOneMore(r.files);
    reserveBytes(bytes.size(), 0);
    r.files.append({nextId(), safe, contentType, bytes});
    return r.files.last();
}

const VideoAsset& AssetStore::addVideo(const QString& room, const QString& videoName,
                                       const QString& streamName, const QByteArray& bytes) {
    RoomAssets& r = roomFor(room);
    if (videoName.size() > kMaxNameLength || streamName.size() > kMaxNameLength)
        throw ArgumentError(QStringLiteral("Video name longer than %1 characters").arg(kMaxNameLength));
    for (VideoAsset& v : r.videos) {
        // The stream name is the key here; the shown name is simply overwritten, and two videos
        // may share one.
        if (v.streamName == streamName) {
            reserveBytes(bytes.size(), v.bytes.size());
            v.videoName = videoName;
            v.bytes = bytes;
            return v;
        }
    }
    checkRoomForOneMore(r.videos);
    reserveBytes(bytes.size(), 0);
    r.videos.append({nextId(), videoName, streamName, bytes});
    return r.videos.last();
}

const WebUrlAsset& AssetStore::addWebUrl(const QString& room, const QString& url) {
    if (url.trimmed().isEmpty())
        throw ArgumentError(QStringLiteral("No address"));
    if (url.size() > kMaxUrlLength)
        throw ArgumentError(QStringLiteral("Address longer than %1 characters").arg(kMaxUrlLength));
    RoomAssets& r = roomFor(room);
    checkRoomForOneMore(r.webUrls);
    // Addresses are not compared with those present, so adding one twice gives two entries with
    // their own ids. They do not count towards the stored bytes.
    r.webUrls.append({nextId(), url});
    return r.webUrls.last();
}

std::optional<FileAsset> AssetStore::removeFile(const QString& room, const QString& id) {
    auto it = m_rooms.find(room);
    if (it == m_rooms.end())
        return std::nullopt;
    auto removed = takeById(it->files, id);
    // Must mirror the booking made when the file was added, or the total would drift and the store
    // would seem full too early.
    if (removed)
        m_storedBytes -= removed->bytes.size();
    return removed;
}

std::optional<VideoAsset> AssetStore::removeVideo(const QString& room, const QString& id) {
    auto it = m_rooms.find(room);
    if (it == m_rooms.end())
        return std::nullopt;
    auto removed = takeById(it->videos, id);
    if (removed)
        m_storedBytes -= removed->bytes.size();
    return removed;
}

std::optional<WebUrlAsset> AssetStore::removeWebUrl(const QString& room, const QString& id) {
    auto it = m_rooms.find(room);
    return it == m_rooms.end() ? std::nullopt : takeById(it->webUrls, id);
}

// Compares with the stored name exactly, so the caller passes the name as safeFileName returned
// it.
const FileAsset* AssetStore::file(const QString& room, const QString& fileName) const {
    if (const RoomAssets* r = this->room(room))
        for (const FileAsset& f : r->files)
            if (f.fileName == fileName)
                return &f;
    return nullptr;
}

const VideoAsset* AssetStore::videoByStream(const QString& room, const QString& streamName) const {
    if (const RoomAssets* r = this->room(room))
        for (const VideoAsset& v : r->videos)
            if (v.streamName == streamName)
                return &v;
    return nullptr;
}

// The id counter runs on, so an id from before the clear never matches a later entry.
void AssetStore::clear() {
    m_rooms.clear();
    m_storedBytes = 0;
}

QString AssetStore::safeFileName(const QString& clientName) {
    // Without a separator both searches give -1, and mid(0) keeps the whole name. Backslashes
    // count on every platform, because the name comes from the client's system.
    QString name = clientName.mid(std::max(clientName.lastIndexOf(u'/'), clientName.lastIndexOf(u'\\')) + 1);
    static const QString refused = QStringLiteral(":*?\"<>|");
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c); });
    name = name.trimmed();
    // Dots and blanks may alternate at the end, hence the loop. A name of ".." is emptied here and
    // ends as "upload".
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    if (name.size() > kMaxNameLength) {
        // For 200 characters ending in ".pdf", 124 characters, the dot and "pdf" make exactly 128.
        // The cap of 16 keeps a very long extension from using up the whole name.
        const QString suffix = QFileInfo(name).suffix().left(16);
        name = suffix.isEmpty() ? name.left(kMaxNameLength)
                                : name.left(kMaxNameLength - suffix.size() - 1) + u'.' + suffix;
    }
    return name.isEmpty() ? QStringLiteral("upload") : name;
}

bool AssetStore::isVideoFileName(const QString& name) {
    static const QStringList endings = {QStringLiteral("flv"), QStringLiteral("f4v"), QStringLiteral("mp4"),
                                        QStringLiteral("m4v"), QStringLiteral("mov")};
    // Only the part after the last dot counts, in either case: "Clip.MP4" is a video,
    // "clip.mp4.zip" is not.
    return endings.contains(QFileInfo(name).suffix().toLower());
}

} // namespace standin::gateways
