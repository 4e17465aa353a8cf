#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <functional>

namespace standin::web {

// The listening socket of the stand-in's HTTP servers, in front of Qt's HTTP server. Qt's server
// (6.4) reads whole request bodies into memory before anything can look at them, keeps idle and
// half-sent connections open for ever, and stops accepting for good when the process runs out of
// descriptors. Every connection's bytes pass here first (this gate's handler is connected before
// Qt's, and only peeks), so:
//
// - a request head longer than Limits::maxHeadBytes is answered 431, a Content-Length above the
//   body limit of its path 413, a body sent chunked 411 (length required), a head this gate cannot
//   read 400, each before the body is buffered, and the connection is closed;
// - a request not complete within Limits::requestTimeoutMs is answered 408 and closed; a
//   connection with nothing to do for Limits::idleTimeoutMs is closed (one whose answer is held
//   back is waiting for us, not idle);
// - when accepting fails, accepting pauses for Limits::acceptRetryMs and then resumes.
//
// Use with QAbstractHttpServer::bind() after listen().
class HttpGate : public QTcpServer {
    Q_OBJECT
public:
    struct Limits {
        qsizetype maxHeadBytes = 16 * 1024;
        qint64 maxBodyBytes = 1 << 20; // for paths bodyLimit does not name
        int requestTimeoutMs = 10'000;
        int idleTimeoutMs = 30'000;
        int acceptRetryMs = 1000;
    };

    explicit HttpGate(QObject* parent = nullptr);
    ~HttpGate() override;

    Limits& limits() { return m_limits; }
    // The body limit for a request target (path and query as sent); Limits::maxBodyBytes without one.
    void setBodyLimit(std::function<qint64(const QByteArray& target)> limit) {
        m_bodyLimit = std::move(limit);
    }
    qint64 bodyLimitFor(const QByteArray& target) const;

    // Connections open now, and those the gate refused or timed out so far.
    int openConnections() const { return m_open; }
    int refusedRequests() const { return m_refused; }

protected:
    void incomingConnection(qintptr handle) override;

private:
    friend class GateWatch;
    void acceptFailed();
    void resumeListening();

    Limits m_limits;
    std::function<qint64(const QByteArray&)> m_bodyLimit;
    int m_open = 0;
    int m_refused = 0;
};

} // namespace standin::web
