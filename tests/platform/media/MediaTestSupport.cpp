/*
 * Gives the media tests their sample files and an independent look at the results. ffmpeg makes
 * FLV files and ffprobe describes them, both through runTool(), which blocks until the program
 * ends or its time is up. readFlv() and writeFlv() turn files into packet lists and back with the
 * project's own FLV classes. Failures come back as an empty path, object or list, or as false, so
 * callers have to check the result.
 */
#include "MediaTestSupport.h"

#include "support/Output.h"

#include "platform/rtmp/flv/FlvFile.h"
#include "platform/rtmp/flv/FlvWriter.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>

namespace mediatest {

QString outputDir() {
    return testsupport::outputDir(QStringLiteral("media"));
}

QString outputPath(const QString& name) {
    return outputDir() + "/" + name;
}

// When the program can't start or runs too long, err holds the reason and exitCode keeps the
// default of ToolResult. That default must not be 0, or makeFlv() would take the failure for
// success.
ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForStarted(5000)) {
        r.err = "cannot start " + program.toUtf8();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        p.waitForFinished(1000);
        r.err = program.toUtf8() + " timed out";
        return r;
    }
    // The exit code means nothing after a crash, so -1 marks that case.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString makeFlv(const QString& name, const QStringList& codecArgs, double seconds, QString* error) {
    const QString path = outputPath(name);
    // Both inputs are generated and endless, so -t sets the length: 3 seconds at rate 10 give 30
    // pictures. -y replaces a file left by an earlier run instead of asking.
    QStringList args = {"-hide_banner", "-loglevel",
                        "error",        "-y",
                        "-f",           "lavfi",
                        "-i",           "testsrc=size=320x240:rate=10",
                        "-f",           "lavfi",
                        "-i",           "sine=frequency=440:sample_rate=44100",
                        "-t",           QString::number(seconds)};
    // ffmpeg applies options to the file named after them, so the codec arguments must stand
    // between the inputs and the output path.
    args << codecArgs << "-f"
         << "flv" << path;
    const auto r = runTool("ffmpeg", args);
    if (r.exitCode != 0) {
        if (error)
            *error = QString::fromUtf8(r.err);
        return {};
    }
    return path;
}

QJsonObject probe(const QString& path) {
    // -count_frames makes ffprobe read the streams through; nb_read_frames is filled only then.
    const auto r =
        runTool("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                            "stream=codec_type,codec_name,width,height,nb_read_frames,sample_rate,channels",
                            "-of", "json", path});
    // If the tool fails and prints nothing, parsing gives a null document and so an empty object.
    return QJsonDocument::fromJson(r.out).object();
}

QJsonObject probeStream(const QString& path, const QString& type) {
    // The first stream of the wanted type wins; later ones are ignored.
    for (const auto& s : probe(path).value("streams").toArray())
        if (s.toObject().value("codec_type").toString() == type)
            return s.toObject();
    return {};
}

std::vector<platform::media::MediaPacket> readFlv(const QString& path) {
    std::vector<platform::media::MediaPacket> packets;
    platform::rtmp::FlvFile file;
    if (!file.open(path))
        return packets;
    // Tags that are neither audio nor video are passed over, so a file rewritten from this list
    // loses them.
    while (auto tag = file.next()) {
        if (tag->type == platform::rtmp::FlvTag::Audio)
            packets.push_back({platform::media::MediaPacket::Audio, tag->timestamp, tag->data});
        else if (tag->type == platform::rtmp::FlvTag::Video)
            packets.push_back({platform::media::MediaPacket::Video, tag->timestamp, tag->data});
    }
    return packets;
}

bool writeFlv(const QString& path, const std::vector<platform::media::MediaPacket>& packets) {
    platform::rtmp::FlvWriter writer;
    if (!writer.open(path, platform::rtmp::FlvWriter::Mode::Overwrite))
        return false;
    for (const auto& p : packets) {
        platform::rtmp::FlvTag tag;
        // Whatever is not video is written as audio.
        tag.type = p.kind == platform::media::MediaPacket::Video ? platform::rtmp::FlvTag::Video
                                                                 : platform::rtmp::FlvTag::Audio;
        tag.timestamp = p.timestamp;
        tag.data = p.body;
        if (!writer.write(tag))
            return false;
    }
    writer.close();
    return true;
}

} // namespace mediatest
