#pragma once

#include "support/Wait.h"

#include "platform/media/MediaPacket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Helpers shared by the media tests: files under the test output folder, the ffmpeg tools, FLV
// files as packet lists, and waiting (in real time, bounded) for worker threads.
namespace mediatest {

QString outputDir();
QString outputPath(const QString& name);

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs = 30000);

// Makes an FLV with the ffmpeg tool from its test sources; `codecArgs` picks the codecs. Returns the
// path, or empty (with the tool's error output in `error`).
QString makeFlv(const QString& name, const QStringList& codecArgs, double seconds, QString* error = nullptr);

// Streams of the file as ffprobe sees them, counting frames.
QJsonObject probe(const QString& path);
QJsonObject probeStream(const QString& path, const QString& type);

std::vector<platform::media::MediaPacket> readFlv(const QString& path);
bool writeFlv(const QString& path, const std::vector<platform::media::MediaPacket>& packets);

using testsupport::runFor;
using testsupport::waitFor;
// How long a test waits for the codec workers' results (real codecs, on a busy machine).
constexpr int kCodecWaitMs = 10000;

} // namespace mediatest
