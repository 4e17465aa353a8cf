/*
 * Makes the demo's clips with ffmpeg and keeps them as FLV files in a cache folder. Both ensure
 * methods work out a file name and arguments and hand them to make, which returns at once when the
 * file is there and otherwise runs the tool and waits for it. A clip is tried first with a text
 * label and then without. With an empty cache the caller can therefore block for a long while.
 */
#include "MediaFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace standin::media {

namespace {

constexpr int kToolTimeoutMs = 120'000;

bool runFfmpeg(const QStringList& args, QString* error) {
    QProcess p;
    // Error output is merged in, so the message built from readAll below carries ffmpeg's own
    // words.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    if (!p.waitForStarted(10'000)) {
        if (error)
            *error = QStringLiteral("ffmpeg cannot be started");
        return false;
    }
    if (!p.waitForFinished(kToolTimeoutMs)) {
        p.kill();
        // Gives the killed process up to a second to end before p is destroyed.
        p.waitForFinished(1000);
        if (error)
            *error = QStringLiteral("ffmpeg took too long");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("ffmpeg failed: %1").arg(QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

// Made under a name of its own and renamed when complete, so that runs side by side never see
// half a file.
bool make(const QString& target, const std::function<QStringList(const QString& out)>& args, QString* error) {
    // Only the size is looked at: a missing or empty file is made, any other is reused. After a
    // change to the arguments the cached files must be deleted, or the old ones stay in use.
    if (QFileInfo(target).size() > 0)
        return true;
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString part = target + QStringLiteral(".part%1.flv").arg(QCoreApplication::applicationPid());
    if (!runFfmpeg(args(part), error)) {
        QFile::remove(part);
        return false;
    }
    // QFile::rename does not replace an existing file, so an empty leftover has to go first.
    QFile::remove(target);
    // The rename can fail because another run stored the same target in between; a filled target
    // then counts as success and the part file is dropped below.
    if (!QFile::rename(part, target) && QFileInfo(target).size() == 0) {
        if (error)
            *error = QStringLiteral("cannot store %1").arg(target);
        return false;
    }
    QFile::remove(part);
    return true;
}

// Only letters, digits and spaces reach the drawing filter, which has its own quoting.
QString drawable(const QString& text) {
    // ensureMemberLoop builds its file name from this too, so no slash or dot gets into it. "Ava
    // #1!" becomes "Ava 1"; the cut to 32 comes after the filtering.
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber() || c == ' ')
            out += c;
    return out.left(32);
}

QString videoSize(int kbps) {
    // The limits are inclusive: 256 still gives 320x240, 384 and 512 give 480x360, 768 and 1440
    // give 640x480.
    if (kbps <= 256)
        return QStringLiteral("320x240");
    if (kbps <= 512)
        return QStringLiteral("480x360");
    return QStringLiteral("640x480");
}

} // namespace

const QList<int>& MediaFiles::assetBitrates() {
    static const QList<int> rates{112, 256, 384, 512, 768, 1440};
    return rates;
}

QString MediaFiles::cacheFolder() {
    // The environment wins over the folder set at build time; the temp folder is the last resort.
    const QString env = qEnvironmentVariable("HALVEX_STANDIN_MEDIA_CACHE");
    if (!env.isEmpty())
        return env;
#ifdef HALVEX_STANDIN_MEDIA_CACHE
    return QStringLiteral(HALVEX_STANDIN_MEDIA_CACHE);
#else
    return QDir::temp().filePath(QStringLiteral("halvex-standin-media"));
#endif
}

bool MediaFiles::ffmpegAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

QMap<QString, QString> MediaFiles::ensureAssetClip(const QString& folder, const QString& base,
                                                   QString* error) {
    QMap<QString, QString> out;
    // All or nothing: one rate that cannot be made empties the result, though files already made
    // stay cached.
    for (int kbps : assetBitrates()) {
        const QString name = QStringLiteral("%1%2K").arg(base).arg(kbps);
        const QString target = QDir(folder).filePath(name + QStringLiteral(".flv"));
        const auto args = [&](bool label) {
            return [=](const QString& part) {
                QString video = QStringLiteral("testsrc=size=%1:rate=15:duration=8").arg(videoSize(kbps));
                if (label)
                    video += QStringLiteral(",drawtext=text='%1 kbps':fontsize=24:fontcolor=white:"
                                            "box=1:boxcolor=black@0.6:x=10:y=10")
                                 .arg(kbps);
                // A keyframe at least every 15 frames, at 15 frames a second, means one each
                // second.
                return QStringList{
                    "-f",        "lavfi", "-i",   video,
                    "-f",        "lavfi", "-i",   "sine=frequency=660:sample_rate=22050:duration=8",
                    "-c:v",      "flv",   "-b:v", QStringLiteral("%1k").arg(kbps),
                    "-g",        "15",    "-c:a", "nellymoser",
                    "-ar",       "22050", "-ac",  "1",
                    "-shortest", "-f",    "flv",  part};
            };
        };
        // The label needs the text filter and a font; without them the clip goes unlabelled.
        if (!make(target, args(true), nullptr) && !make(target, args(false), error))
            return {};
        out.insert(name, target);
    }
    return out;
}

QString MediaFiles::ensureMemberLoop(const QString& folder, const QString& name, int toneHz, QString* error) {
    const QString label = drawable(name);
    QString slug = label.toLower();
    slug.replace(' ', '_');
    // The tone shapes the content, so it is part of the name: "Ben" at 605 Hz is
    // member_ben_605.flv.
    const QString target = QDir(folder).filePath(QStringLiteral("member_%1_%2.flv").arg(slug).arg(toneHz));
    const auto args = [&](bool withName) {
        return [=](const QString& part) {
            QString video = QStringLiteral("testsrc2=size=320x240:rate=12:duration=10");
            if (withName && !label.isEmpty())
                video += QStringLiteral(",drawtext=text='%1':fontsize=30:fontcolor=white:box=1:"
                                        "boxcolor=black@0.6:x=(w-text_w)/2:y=h-text_h-16")
                             .arg(label);
            return QStringList{
                "-f",        "lavfi",
                "-i",        video,
                "-f",        "lavfi",
                "-i",        QStringLiteral("sine=frequency=%1:sample_rate=22050:duration=10").arg(toneHz),
                "-c:v",      "flv",
                "-b:v",      "250k",
                "-g",        "12",
                "-c:a",      "nellymoser",
                "-ar",       "22050",
                "-ac",       "1",
                "-shortest", "-f",
                "flv",       part};
        };
    };
    // The labelled try may fail for want of the text filter or a font, so only the second one
    // reports to error. When both fail the caller gets an empty path.
    if (!make(target, args(true), nullptr) && !make(target, args(false), error))
        return {};
    return target;
}

} // namespace standin::media
