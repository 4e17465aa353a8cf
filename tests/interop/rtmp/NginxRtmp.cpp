#include "NginxRtmp.h"

#include "support/Wait.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

bool haveTool(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty() ||
           !QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")})
                .isEmpty();
}

int runTool(const QString& program, const QStringList& args, QByteArray* out, int timeoutMs) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return -1;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    if (out)
        *out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString NginxRtmp::missing() {
    if (!haveTool(QStringLiteral("nginx")))
        return QStringLiteral("nginx is not installed");
    if (!QFileInfo::exists(QString::fromLatin1(kModule)))
        return QStringLiteral("the nginx RTMP module is not installed");
    return {};
}

NginxRtmp::NginxRtmp() = default;

NginxRtmp::~NginxRtmp() {
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
}

bool NginxRtmp::start(QString* error) {
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    const QString prefix = m_dir.path();
    QFile conf(prefix + QStringLiteral("/nginx.conf"));
    conf.open(QIODevice::WriteOnly);
    conf.write(QStringLiteral("daemon off;\n"
                              "master_process off;\n"
                              "error_log stderr info;\n"
                              "pid %1/nginx.pid;\n"
                              "load_module %2;\n"
                              "events {}\n"
                              "rtmp {\n"
                              "  server {\n"
                              "    listen 127.0.0.1:%3;\n"
                              "    application live { live on; record off; play_restart on; }\n"
                              "  }\n"
                              "}\n")
                   .arg(prefix, QString::fromLatin1(kModule))
                   .arg(m_port)
                   .toUtf8());
    conf.close();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(QStringLiteral("nginx"),
                     {QStringLiteral("-p"), prefix, QStringLiteral("-e"), QStringLiteral("stderr"),
                      QStringLiteral("-c"), conf.fileName()});
    if (!m_process->waitForStarted(5000)) {
        *error = QStringLiteral("nginx did not start");
        return false;
    }
    // Ready once the port takes connections.
    const bool up = testsupport::waitFor(
        [&] {
            if (m_process->state() == QProcess::NotRunning)
                return true;
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_port);
            return s.waitForConnected(100);
        },
        10000);
    if (!up || m_process->state() == QProcess::NotRunning) {
        *error = QStringLiteral("nginx did not come up: ") + QString::fromUtf8(log());
        return false;
    }
    return true;
}

QString NginxRtmp::url(const QString& stream) const {
    QString u = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(m_port);
    if (!stream.isEmpty())
        u += QLatin1Char('/') + stream;
    return u;
}

QByteArray NginxRtmp::log() {
    if (m_process)
        m_log += m_process->readAll();
    return m_log;
}

bool NginxRtmp::waitForLog(const QByteArray& text, int ms) {
    return testsupport::waitFor([&] { return log().contains(text); }, ms);
}
