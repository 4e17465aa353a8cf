/*
 * Registers the asset operations and translates between remoting values and the store. Each
 * handler checks the argument count, reads the room and then the record or address, calls the
 * store and returns the result as typed objects. Wrong arguments and unknown ids become
 * ServerFaults, while an ArgumentError raised by the store's limits is not caught here. The
 * handlers capture this object and use the store by reference, so both must outlive the
 * registration.
 */
#include "AssetsGateway.h"

#include "platform/remoting/server/ServerFault.h"

namespace standin::gateways {

using amf::Value;
using platform::remoting::ServerFault;

namespace {

QString roomOf(const Arguments& a) {
    // Without noneAllowed, text either returns a value or throws, so the optional can be
    // dereferenced directly.
    const QString room = *a.text(0, "roomName");
    if (room.isEmpty())
        a.fail(QStringLiteral("argument 1 (roomName) is empty"));
    return room;
}

// Only the ID of the record is read; its other fields and its class name play no part. A number is
// accepted as well as a text and turned into text, since the store's ids are text.
QString idOf(const Arguments& a, const char* name) {
    const Value record = a.record(1, name);
    const Value id = record.get(QStringLiteral("ID"));
    if (!id.isString() && !id.isNumber())
        a.fail(QStringLiteral("argument 2 (%1) has no ID").arg(QLatin1String(name)));
    return id.toString();
}

// Being noreturn, it lets the Remove handlers dereference the optional right after their check.
[[noreturn]] void notFound(const QString& what, const QString& id, const QString& room) {
    throw ServerFault(QStringLiteral("Server.ResourceNotFound"),
                      QStringLiteral("No %1 with ID '%2' in room '%3'").arg(what, id, room));
}

} // namespace

AssetsGateway::AssetsGateway(AssetStore& store,
                             std::function<QString(const QString&, const QString&)> fileUrl)
    : m_store(store), m_fileUrl(std::move(fileUrl)) {}

// The address is computed on each call and not stored. Only a content type starting with "image/"
// gets a thumbnail, which is the picture's own address; other files carry a null string there.
Value AssetsGateway::toValue(const QString& room, const FileAsset& f) const {
    const QString url = m_fileUrl(room, f.fileName);
    const bool picture = f.contentType.startsWith("image/");
    return Value::typedObject(FILE_CLASS, {{QStringLiteral("ID"), f.id},
                                           {QStringLiteral("FileName"), f.fileName},
                                           {QStringLiteral("FileUrl"), url},
                                           {QStringLiteral("ThumbnailUrl"), picture ? url : QString()}});
}

Value AssetsGateway::toValue(const VideoAsset& v) {
    return Value::typedObject(VIDEO_CLASS, {{QStringLiteral("ID"), v.id},
                                            {QStringLiteral("VideoName"), v.videoName},
                                            {QStringLiteral("StreamName"), v.streamName}});
}

Value AssetsGateway::toValue(const WebUrlAsset& w) {
    return Value::typedObject(WEB_URL_CLASS, {{QStringLiteral("ID"), w.id}, {QStringLiteral("Url"), w.url}});
}

// Call it on an object that stays in place, as each handler keeps a pointer to it.
void AssetsGateway::install(const Registrar& add) {
    add(GET_FILES, [this](const QList<Value>& args) {
        const Arguments a(GET_FILES, args);
        a.expectCount(1);
        const QString room = roomOf(a);
        QList<Value> out;
        // A room the store does not know gives an empty list, not a fault; reading does not create
        // the room.
        if (const RoomAssets* r = m_store.room(room))
            for (const FileAsset& f : r->files)
                out.append(toValue(room, f));
        return Value::array(out);
    });
    add(GET_VIDEOS, [this](const QList<Value>& args) {
        const Arguments a(GET_VIDEOS, args);
        a.expectCount(1);
        QList<Value> out;
        if (const RoomAssets* r = m_store.room(roomOf(a)))
            for (const VideoAsset& v : r->videos)
                out.append(toValue(v));
        return Value::array(out);
    });
    add(GET_WEB_URLS, [this](const QList<Value>& args) {
        const Arguments a(GET_WEB_URLS, args);
        a.expectCount(1);
        QList<Value> out;
        if (const RoomAssets* r = m_store.room(roomOf(a)))
            for (const WebUrlAsset& w : r->webUrls)
                out.append(toValue(w));
        return Value::array(out);
    });
    add(REMOVE_FILE, [this](const QList<Value>& args) {
        const Arguments a(REMOVE_FILE, args);
        a.expectCount(2);
        const QString room = roomOf(a);
        const QString id = idOf(a, "file");
        const auto removed = m_store.removeFile(room, id);
        if (!removed)
            notFound(QStringLiteral("file"), id, room);
        // The answer is built from the entry taken out of the store, so it still describes the
        // file, with the address it had, after the removal.
        return toValue(room, *removed);
    });
    add(REMOVE_VIDEO, [this](const QList<Value>& args) {
        const Arguments a(REMOVE_VIDEO, args);
        a.expectCount(2);
        const QString room = roomOf(a);
        const QString id = idOf(a, "video");
        const auto removed = m_store.removeVideo(room, id);
        if (!removed)
            notFound(QStringLiteral("video"), id, room);
        return toValue(*removed);
    });
    add(ADD_WEB_URL, [this](const QList<Value>& args) {
        const Arguments a(ADD_WEB_URL, args);
        a.expectCount(2);
        const QString room = roomOf(a);
        // The store returns a reference into its list, and it is converted at once, before another
        // call can change that list.
        return toValue(m_store.addWebUrl(room, *a.text(1, "url")));
    });
    add(REMOVE_WEB_URL, [this](const QList<Value>& args) {
        const Arguments a(REMOVE_WEB_URL, args);
        a.expectCount(2);
        const QString room = roomOf(a);
        const QString id = idOf(a, "webUrl");
        // The ID is looked up among this room's web addresses only, so the ID of a file or video,
        // or one from another room, ends in the not-found fault.
        const auto removed = m_store.removeWebUrl(room, id);
        if (!removed)
            notFound(QStringLiteral("web page"), id, room);
        return toValue(*removed);
    });
}

} // namespace standin::gateways
