#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// nginx with its RTMP module on a free loopback port, one "live" application, run in the foreground
// from a temporary prefix and stopped when the object goes. play_restart makes nginx tell players
// when the publisher stops (Play.Stop), which is how ffmpeg as a player knows the stream ended.
class NginxRtmp {
public:
    static constexpr const char* kModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

    // Empty when nginx or the module is missing (tests skip then).
    static QString missing();

    NginxRtmp();
    ~NginxRtmp();
    bool start(QString* error);
    quint16 port() const { return m_port; }
    QString url(const QString& stream = {}) const;
    // What nginx wrote to stderr so far (its error log, at info level).
    QByteArray log();
    // Waits (bounded) until the log holds `text`.
    bool waitForLog(const QByteArray& text, int ms = 10000);

private:
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_log;
};

// Runs a tool to its end (bounded); returns its exit code, -1 when it could not run or timed out.
int runTool(const QString& program, const QStringList& args, QByteArray* out = nullptr,
            int timeoutMs = 60000);
bool haveTool(const QString& program);
