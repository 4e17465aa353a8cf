// The stand-in of the hosted service: serves, on loopback, what the app talks to, for the demo and
// for trying the app by hand.
#include "standin/gateways/GatewayServices.h"
#include "standin/legacy/LegacyMediaServer.h"
#include "standin/media/DemoRoom.h"
#include "standin/media/MediaFiles.h"
#include "standin/media/MediaServer.h"
#include "standin/web/DemoData.h"
#include "standin/web/WebServices.h"

#include "platform/core/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int portOf(const char* address, int fallback) {
    return QUrl(QString::fromUtf8(address)).port(fallback);
}

quint16 portOption(const QCommandLineParser& args, const QCommandLineOption& option, int fallback) {
    if (!args.isSet(option))
        return static_cast<quint16>(fallback);
    bool ok = false;
    const int port = args.value(option).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "standin: bad port '%s'\n", qPrintable(args.value(option)));
        std::exit(2);
    }
    return static_cast<quint16>(port);
}

// The older room application, on a media server of its own (a server runs one application).
std::unique_ptr<standin::legacy::LegacyMediaServer> startLegacy(quint16 port) {
    auto legacy = std::make_unique<standin::legacy::LegacyMediaServer>();
    legacy->listen(QHostAddress::LocalHost, port);
    std::printf("standin: older room application at %s<room>\n", qPrintable(legacy->baseUrl()));
    return legacy;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("standin"));

    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("Stand-in of the hosted discussion service, on 127.0.0.1."));
    args.addHelpOption();
    const QCommandLineOption webPort(QStringLiteral("web-port"),
                                     QStringLiteral("Port of the web services (0: a free one)."),
                                     QStringLiteral("port"));
    const QCommandLineOption mediaPort(
        QStringLiteral("media-port"),
        QStringLiteral("Port of the media server, RTMP and RTMPT (0: a free one)."), QStringLiteral("port"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Serve the demo sites and a live demo room."));
    const QCommandLineOption mediaCache(QStringLiteral("media-cache"),
                                        QStringLiteral("Folder of the media files made with ffmpeg."),
                                        QStringLiteral("dir"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Also serve the files of this folder at their paths."),
                                     QStringLiteral("dir"));
    args.addOptions({webPort, mediaPort, demo, dataDir, mediaCache});
    const QCommandLineOption legacyPort(QStringLiteral("legacy-port"),
                                        QStringLiteral("Port of the older room application (0: a free one)."),
                                        QStringLiteral("port"));
    args.addOptions({legacyPort});
    args.process(app);

    const int defaultWebPort = portOf(HALVEX_WEB_HOST, 18080);
    const quint16 port = portOption(args, webPort, defaultWebPort);
    const quint16 rtmpPort = portOption(args, mediaPort, portOf(HALVEX_MEDIA_HOST, 11935));

    standin::web::WebServices web;
    if (args.isSet(dataDir)) {
        if (!QDir(args.value(dataDir)).exists()) {
            std::fprintf(stderr, "standin: no folder '%s'\n", qPrintable(args.value(dataDir)));
            return 2;
        }
        web.setDataDir(args.value(dataDir));
    }
    if (args.isSet(demo))
        standin::web::fillDemo(web.directory());
    // The logger, resources and assets gateways and the upload answer on the same port as the
    // site services: the client settings name them all on the one web host.
    standin::gateways::GatewayServices gateways;
    gateways.serveOn(web);
    try {
        const quint16 got = web.listen(QHostAddress::LocalHost, port);
        // Clients name this host by the build's address; keep it when the port is the same.
        if (got == defaultWebPort)
            web.setPublicBase(QString::fromUtf8(HALVEX_WEB_HOST));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "standin: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("standin: web services at %s (gateways %s, upload %s)\n", qPrintable(web.publicBase()),
                qPrintable(gateways.gatewayUrl().toString()), qPrintable(gateways.uploadUrl().toString()));

    // The media server: what its users publish with "append" is recorded into a folder of this
    // run; the asset clips are linked in from the cache.
    QTemporaryDir runData(QDir::temp().filePath(QStringLiteral("halvex-standin-XXXXXX")));
    const QString cache =
        args.isSet(mediaCache) ? args.value(mediaCache) : standin::media::MediaFiles::cacheFolder();
    standin::media::MediaServer::Options mediaOptions;
    mediaOptions.dataFolder = runData.path();
    if (args.isSet(demo)) {
        mediaOptions.rooms.rooms = QStringList{QStringLiteral("lobby"), QStringLiteral("lounge")};
        mediaOptions.rooms.defaultSpeakerTime = 25;
    }
    standin::media::MediaServer media(mediaOptions);
    // Uploads are taken for the rooms the server starts with. The app names its room by the room's
    // name in the upload's "ticket" variable, so here a room's ticket is its name; tests give
    // rooms tickets of their own.
    for (const QString& room : std::as_const(mediaOptions.rooms.rooms))
        gateways.addRoom(room, room);
    for (const standin::web::Site& site : web.directory().sites())
        if (!site.room.isEmpty())
            gateways.addRoom(site.room, site.room);
    std::unique_ptr<standin::media::DemoRoom> demoRoom;
    try {
        const quint16 got = media.listen(QHostAddress::LocalHost, rtmpPort);
        std::printf("standin: media server at rtmp://127.0.0.1:%u/ (rooms %s, video assets %s)\n",
                    unsigned(got), qPrintable(media.options().roomApp),
                    qPrintable(media.options().assetsApp));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "standin: %s\n", qPrintable(e.message()));
        return 1;
    }
    if (standin::media::MediaFiles::ffmpegAvailable()) {
        QString error;
        const auto clips =
            standin::media::MediaFiles::ensureAssetClip(cache, standin::media::MediaFiles::kTestClip, &error);
        for (auto it = clips.cbegin(); it != clips.cend(); ++it)
            media.addAssetFile(it.key(), it.value());
        if (clips.isEmpty())
            std::fprintf(stderr, "standin: no video assets: %s\n", qPrintable(error));
    } else {
        std::fprintf(stderr, "standin: ffmpeg not found: no video assets, demo members send no pictures\n");
    }
    std::unique_ptr<standin::legacy::LegacyMediaServer> legacy;
    try {
        legacy = startLegacy(portOption(args, legacyPort, portOf(HALVEX_MEDIA_HOST, 11935) + 1));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "standin: %s\n", qPrintable(e.message()));
        return 1;
    }
    // Last, so that every server listens once the demo script reads this line.
    if (args.isSet(demo)) {
        standin::media::DemoRoom::Options o;
        o.cacheFolder = cache;
        demoRoom = std::make_unique<standin::media::DemoRoom>(media, o);
        demoRoom->start();
        // An outside player logs in as any member does (an AMF0 object with an anonymous login) and
        // plays the default queue's stream, which whoever has the floor publishes.
        if (const standin::media::Room* room = media.room(o.room)) {
            const QString app = QUrl(media.roomAppUrl()).path().mid(1) + o.room;
            std::printf("standin: watch the demo room's speaker with:\n"
                        "  ffplay -rtmp_app %s -rtmp_playpath %s -rtmp_live live -rtmp_conn "
                        "\"O:1 NS:Type:Anonymous NS:ScreenName:Viewer NN:Role:1 O:0\" %s%s\n",
                        qPrintable(app), qPrintable(room->defaultStreamName()),
                        qPrintable(media.roomAppUrl()), qPrintable(o.room));
        }
        std::printf("standin: demo room \"%s\" is live\n", qPrintable(o.room));
    }
    std::fflush(stdout);
    return app.exec();
}
