#pragma once

#include "Envelope.h"
#include "Fault.h"
#include "NetStatusEvent.h"
#include "Responder.h"
#include "platform/core/EventDispatcher.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {
class Timer;
}

namespace platform::remoting {

// A client connection to one AMF remoting gateway. connect() only keeps the address; each call is
// one HTTP POST of its own envelope, answered by the matching /N/onResult or /N/onStatus message.
// Transport failures (no connection, HTTP status other than 200, wrong content type, oversized,
// empty or unreadable reply, time-out) are reported twice: as a NetStatusEvent "netStatus" on this
// dispatcher, for the owner's records, and as a fault to the call, so no caller waits forever.
class RemotingConnection : public QObject, public EventDispatcher {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30'000;
    // Replies larger than this are cut off and fail the call.
    static constexpr qsizetype kMaxReplyBytes = kMaxEnvelopeBytes;

    explicit RemotingConnection(QObject* parent = nullptr);
    ~RemotingConnection() override;

    // Keeps the gateway address for the calls to come; opens nothing.
    void connect(const QUrl& gatewayUrl);
    void connect(const QString& gatewayUrl) { connect(QUrl(gatewayUrl)); }
    // Drops every outstanding call without answering it; later replies are ignored.
    void close();
    bool isConnected() const { return m_connected; }
    QUrl uri() const { return m_url; }

    ObjectEncoding objectEncoding() const { return m_encoding; }
    void setObjectEncoding(ObjectEncoding encoding) { m_encoding = encoding; }

    // Time a call may take before it fails; 0 or less waits without limit.
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Receives the faults of calls made without a status handler.
    using StatusHandler = std::function<void(const Fault&)>;
    void setDefaultStatusHandler(StatusHandler handler) { m_defaultStatusHandler = std::move(handler); }

    // Calls "Service.operation" with the given arguments; returns the call's response URI ("/1").
    // Throws IllegalOperationError before connect() and ArgumentError for arguments AMF cannot
    // carry (a cycle, a string too long for its field). Handlers always run later, from the event
    // loop, each behind the catch point.
    template <class... Args> QString call(const QString& command, Responder responder, Args&&... args) {
        return callWithArguments(command, std::move(responder),
                                 QList<amf::Value>{amf::Value(std::forward<Args>(args))...});
    }
    QString callWithArguments(const QString& command, Responder responder, QList<amf::Value> arguments);

    int pendingCalls() const { return int(m_pending.size()); }

private:
    struct Pending;
    using PendingMap = std::map<quint64, std::unique_ptr<Pending>>;

    void onReadyRead(quint64 id);
    void onFinished(quint64 id);
    void onTimeout(quint64 id);
    std::unique_ptr<Pending> take(quint64 id);
    void answer(std::unique_ptr<Pending> call, const QByteArray& body);
    void fail(std::unique_ptr<Pending> call, const QString& code, const QString& description);
    void release(Pending& call);
    bool absorb(Pending& call);

    QNetworkAccessManager* m_network;
    QUrl m_url;
    bool m_connected = false;
    ObjectEncoding m_encoding = ObjectEncoding::Amf3;
    int m_timeoutMs = kDefaultTimeoutMs;
    StatusHandler m_defaultStatusHandler;
    quint64 m_nextId = 1; // response URIs count per connection, never reused
    PendingMap m_pending;
};

} // namespace platform::remoting
