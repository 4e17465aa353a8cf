#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace standin::media {

// The recorded media the stand-in serves and its demo members send, made with the ffmpeg tool
// the first time they are asked for and kept in a cache folder: later runs find them there.
// Nothing of it is committed.
class MediaFiles {
public:
    // The bitrates of the video-asset application's files, in kilobits per second.
    static const QList<int>& assetBitrates();
    // HALVEX_STANDIN_MEDIA_CACHE from the environment, else the build's folder.
    static QString cacheFolder();
    static bool ffmpegAvailable();

    // The asset clip for every bitrate, as stream name (base + bitrate + "K") -> file, each a short
    // Sorenson Spark and Nellymoser FLV with a test pattern and a tone. Empty with *error set when
    // ffmpeg fails.
    static QMap<QString, QString> ensureAssetClip(const QString& folder, const QString& base,
                                                  QString* error = nullptr);
    // A looping picture of a demo member: moving pattern with its name when the tool can draw
    // text, and a tone of its own.
    static QString ensureMemberLoop(const QString& folder, const QString& name, int toneHz,
                                    QString* error = nullptr);

    // The asset Url the demo and tests show ("testclip_"): files testclip_112K ... testclip_1440K.
    static inline const QString kTestClip = QStringLiteral("testclip_");
};

} // namespace standin::media
