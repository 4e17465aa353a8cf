#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace standin::gateways {

struct FileAsset {
    QString id;
    QString fileName; // safe: no folders, no control characters
    QByteArray contentType;
    QByteArray bytes;
};

struct VideoAsset {
    QString id;
    QString videoName;  // as shown
    QString streamName; // its stream on the media server
    QByteArray bytes;   // when uploaded here
};

struct WebUrlAsset {
    QString id;
    QString url;
};

struct RoomAssets {
    QList<FileAsset> files;
    QList<VideoAsset> videos;
    QList<WebUrlAsset> webUrls;
};

// The asset lists of every room, in memory. Every limit is a named constant: a client cannot grow
// the stand-in's memory without bound. Breaking one throws an ArgumentError with the reason.
class AssetStore {
public:
    static constexpr int kMaxRooms = 1'000;
    static constexpr int kMaxItemsPerList = 1'000;
    static constexpr int kMaxNameLength = 128;
    static constexpr int kMaxUrlLength = 2'048;
    static constexpr qint64 kMaxStoredBytes = 256LL * 1024 * 1024;

    // None when the room has no assets yet.
    const RoomAssets* room(const QString& name) const;

    // Stores under safeFileName(fileName); a file of the same name in the room is replaced and keeps
    // its id.
    const FileAsset& addFile(const QString& room, const QString& fileName, const QByteArray& contentType,
                             const QByteArray& bytes);
    const VideoAsset& addVideo(const QString& room, const QString& videoName, const QString& streamName,
                               const QByteArray& bytes = {});
    const WebUrlAsset& addWebUrl(const QString& room, const QString& url);

    // The removed entry, or none when the room has no entry with that id.
    std::optional<FileAsset> removeFile(const QString& room, const QString& id);
    std::optional<VideoAsset> removeVideo(const QString& room, const QString& id);
    std::optional<WebUrlAsset> removeWebUrl(const QString& room, const QString& id);

    const FileAsset* file(const QString& room, const QString& fileName) const;
    const VideoAsset* videoByStream(const QString& room, const QString& streamName) const;

    qint64 storedBytes() const { return m_storedBytes; }
    void clear();

    // The last component of a client's file name (after any "/" or "\"), without control
    // characters or the characters file systems refuse, without trailing dots and blanks, cut to
    // kMaxNameLength with its extension kept; "upload" when nothing usable is left.
    static QString safeFileName(const QString& clientName);
    // Uploads with these endings go to the videos, every other to the files.
    static bool isVideoFileName(const QString& name);

private:
    RoomAssets& roomFor(const QString& name);
    void reserveBytes(qint64 adding, qint64 replacing);
    QString nextId() { return QString::number(m_nextId++); }

    QHash<QString, RoomAssets> m_rooms;
    qint64 m_storedBytes = 0;
    quint64 m_nextId = 1;
};

} // namespace standin::gateways
