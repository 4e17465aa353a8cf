/*
 * Sends each remoting call as an HTTP POST of its own and brings the reply back to the caller's
 * handlers. callWithArguments() stores the call under a number, and the reply's signals and the
 * timer carry only that number, so an event for a call that is already over finds no entry.
 * Whichever of them ends a call first takes it out of m_pending, releases its reply and timer, and
 * passes it to answer() or fail(). Handlers therefore run when the call is no longer pending and
 * may start new calls or close the connection.
 */
#include "RemotingConnection.h"

#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace platform::remoting {

namespace {

const QByteArray kAmfContentType = QByteArrayLiteral("application/x-amf");

// "application/x-amf", optionally with parameters, in any case.
bool isAmfContentType(const QByteArray& header) {
    // Splitting an empty header still yields one empty part, so first() has something to return.
    // "Application/X-AMF; charset=utf-8" is reduced to "application/x-amf".
    const QByteArray type = header.split(';').first().trimmed().toLower();
    return type == kAmfContentType;
}

// The call's own status handler wins, and the fallback runs only when the call has none. Without
// either, the fault is at least logged.
void deliverFault(Responder& responder, const RemotingConnection::StatusHandler& fallback,
                  const Fault& fault) {
    if (responder.onStatus) {
        guarded("RemotingConnection status handler", [&] { responder.onStatus(fault); });
    } else if (fallback) {
        guarded("RemotingConnection default status handler", [&] { fallback(fault); });
    } else {
        qCWarning(lcRemoting) << "fault without a status handler:" << fault.code << fault.description;
    }
}

} // namespace

// One outstanding call, owned by m_pending until take() moves it to the method that ends it.
struct RemotingConnection::Pending {
    quint64 id = 0;
    QString responseUri;
    QString command;
    Responder responder;
    // Becomes null by itself if the reply object is deleted, which the signal handlers check
    // before use.
    QPointer<QNetworkReply> reply;
    // Body bytes collected so far; absorb() lets it grow to at most one byte over the limit.
    QByteArray buffer;
    std::unique_ptr<Timer> timer;
};

RemotingConnection::RemotingConnection(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

RemotingConnection::~RemotingConnection() {
    // The replies must be detached while m_pending still exists, because the network manager, a
    // child object, is deleted only after the members are gone.
    close();
}

void RemotingConnection::connect(const QUrl& gatewayUrl) {
    m_url = gatewayUrl;
    m_connected = true;
}

void RemotingConnection::close() {
    PendingMap pending;
    // Empties the map before the first abort, so nothing triggered by it can find a call or change
    // the map during the loop.
    pending.swap(m_pending);
    for (auto& [id, call] : pending) {
        release(*call);
    }
    m_connected = false;
}

QString RemotingConnection::callWithArguments(const QString& command, Responder responder,
                                              QList<amf::Value> arguments) {
    if (!m_connected)
        throw IllegalOperationError(
            QStringLiteral("RemotingConnection: call of '%1' before connect()").arg(command));

    // The number is used up even when encoding throws below, so a response URI can be skipped but
    // not given out twice.
    const quint64 id = m_nextId++;
    auto call = std::make_unique<Pending>();
    call->id = id;
    call->responseUri = QLatin1Char('/') + QString::number(id);
    call->command = command;
    call->responder = std::move(responder);

    Envelope envelope;
    envelope.version = quint16(m_encoding);
    envelope.messages.append({command, call->responseUri, amf::Value::array(std::move(arguments), {})});
    // Encoding comes before posting and storing: arguments that cannot be encoded throw to the
    // caller and leave no half-started call behind.
    const QByteArray bytes = encodeEnvelope(envelope, BodyLayout::ArgumentList);

    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, kAmfContentType);
    QNetworkReply* reply = m_network->post(request, bytes);
    call->reply = reply;
    QObject::connect(reply, &QNetworkReply::readyRead, this,
                     [this, id] { guarded("RemotingConnection reply data", [&] { onReadyRead(id); }); });
    QObject::connect(reply, &QNetworkReply::finished, this,
                     [this, id] { guarded("RemotingConnection reply", [&] { onFinished(id); }); });
    if (m_timeoutMs > 0) {
        call->timer = std::make_unique<Timer>(m_timeoutMs, true);
        call->timer->onTimeout([this, id] { onTimeout(id); });
        call->timer->start();
    }
    // Copied now because the next line moves the call into the map.
    const QString uri = call->responseUri;
    m_pending.emplace(id, std::move(call));
    // Should finished() arrive as well, the second run of onFinished() finds no entry and returns.
    if (reply->isFinished()) {
        // Failed before the handlers were attached; answer from the event loop all the same.
        QMetaObject::invokeMethod(
            this, [this, id] { guarded("RemotingConnection reply", [&] { onFinished(id); }); },
            Qt::QueuedConnection);
    }
    return uri;
}

// Hands over ownership and returns null if the call has already ended. Removing the entry here is
// what limits a call to one outcome.
std::unique_ptr<RemotingConnection::Pending> RemotingConnection::take(quint64 id) {
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return nullptr;
    auto call = std::move(it->second);
    m_pending.erase(it);
    return call;
}

// Detaches the call from its reply and timer, so nothing of it reaches us again.
void RemotingConnection::release(Pending& call) {
    if (call.timer)
        call.timer->stop();
    if (QNetworkReply* reply = call.reply) {
        // Must precede abort(), which emits finished() at once and would otherwise run
        // onFinished() in the middle of the release.
        QObject::disconnect(reply, nullptr, this, nullptr);
        if (!reply->isFinished())
            reply->abort();
        // Deferred deletion, since this can run inside one of the reply's own signals.
        reply->deleteLater();
    }
    call.reply = nullptr;
}

// Moves what the reply has into the call's buffer; false once the reply is larger than allowed.
bool RemotingConnection::absorb(Pending& call) {
    // Asks for one byte more than allowed, so that "too large" can be told from "exactly full".
    // With 16,777,000 bytes buffered and a limit of 16,777,216, it reads at most 217; getting all
    // 217 makes 16,777,217 and returns false.
    call.buffer += call.reply->read(kMaxReplyBytes + 1 - call.buffer.size());
    return call.buffer.size() <= kMaxReplyBytes;
}

void RemotingConnection::onReadyRead(quint64 id) {
    auto it = m_pending.find(id);
    // The order matters: absorb() dereferences the reply, so the null test comes first. Going on
    // past this line means that the reply has outgrown the limit.
    if (it == m_pending.end() || !it->second->reply || absorb(*it->second))
        return;
    auto call = take(id);
    release(*call);
    fail(std::move(call), codes::CallFailed,
         QStringLiteral("HTTP: Reply larger than %1 bytes").arg(kMaxReplyBytes));
}

void RemotingConnection::onFinished(quint64 id) {
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return; // timed out or closed: a late reply is not an answer
    QNetworkReply* reply = it->second->reply;
    if (!reply)
        return;
    // Stays 0 when no HTTP response arrived at all; the network error then explains the failure.
    // Everything needed from the reply is read before release() lets go of it.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // After a network error the body is left unread and counts as fitting, so the failure is not
    // reported as an oversized reply.
    const bool fits = error != QNetworkReply::NoError || absorb(*it->second); // the rest of the body
    auto call = take(id);
    release(*call);

    // The status is tested before the network error because Qt also reports an error for statuses
    // such as 404; this way the caller reads "HTTP: Status 404".
    if (!fits) {
        fail(std::move(call), codes::CallFailed,
             QStringLiteral("HTTP: Reply larger than %1 bytes").arg(kMaxReplyBytes));
    } else if (status != 0 && status != 200) {
        fail(std::move(call), codes::CallFailed, QStringLiteral("HTTP: Status %1").arg(status));
    } else if (error != QNetworkReply::NoError) {
        fail(std::move(call), codes::CallFailed, QStringLiteral("HTTP: Failed (%1)").arg(errorText));
    } else if (!isAmfContentType(contentType)) {
        fail(std::move(call), codes::CallFailed,
             QStringLiteral("HTTP: Bad content type '%1'").arg(QString::fromLatin1(contentType)));
    } else if (call->buffer.isEmpty()) {
        fail(std::move(call), codes::CallFailed, QStringLiteral("HTTP: Empty reply"));
    } else {
        // Moved into a local first, since the call itself is handed away on the next line.
        const QByteArray body = std::move(call->buffer);
        answer(std::move(call), body);
    }
}

void RemotingConnection::onTimeout(quint64 id) {
    auto call = take(id);
    if (!call)
        return;
    release(*call);
    // Taken from the timer, as m_timeoutMs may have been changed since this call began.
    const int waited = call->timer->interval();
    fail(std::move(call), codes::CallFailed, QStringLiteral("HTTP: No reply within %1 ms").arg(waited));
}

// Looks for the first message addressed to this call and ends the call with it; a body that cannot
// be decoded becomes a CallBadVersion fault.
void RemotingConnection::answer(std::unique_ptr<Pending> call, const QByteArray& body) {
    Envelope envelope;
    try {
        envelope = decodeEnvelope(body);
    } catch (const Error& e) {
        fail(std::move(call), codes::CallBadVersion, QStringLiteral("Malformed reply: %1").arg(e.message()));
        return;
    }
    const StatusHandler fallback = m_defaultStatusHandler; // a handler may destroy the connection
    for (const EnvelopeMessage& message : std::as_const(envelope.messages)) {
        // Splits at the last slash: "/12/onResult" gives "/12" and "onResult". The whole front
        // part must be equal, so call "/1" does not accept an answer to "/12".
        const qsizetype slash = message.targetUri.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || QStringView(message.targetUri).left(slash) != call->responseUri)
            continue;
        const QStringView handler = QStringView(message.targetUri).mid(slash + 1);
        if (handler == u"onResult") {
            // Without a result handler the result is dropped, yet the call still counts as
            // answered.
            if (call->responder.onResult)
                guarded("RemotingConnection result handler", [&] { call->responder.onResult(message.body); });
            return;
        }
        if (handler == u"onStatus") {
            deliverFault(call->responder, fallback, Fault::fromValue(message.body));
            return;
        }
        // onDebugEvents and the like carry no answer.
    }
    // Reached when no message matched, or when those that did were neither onResult nor onStatus.
    fail(std::move(call), codes::CallFailed,
         QStringLiteral("Reply holds no answer to %1").arg(call->responseUri));
}

// Tells the connection's listeners first and the call second. The call is owned here, so its
// handlers outlive whatever a listener does.
void RemotingConnection::fail(std::unique_ptr<Pending> call, const QString& code,
                              const QString& description) {
    const QString details = m_url.toString();
    qCInfo(lcRemoting) << call->command << "failed:" << code << description;
    // A listener may close or even destroy the connection: take what the fault needs first.
    StatusHandler fallback = m_defaultStatusHandler;
    NetStatusEvent event(Fault::make(QStringLiteral("error"), code, description, details).raw);
    guarded("RemotingConnection netStatus", [&] { dispatchEvent(event); });
    // Works on locals and parameters alone, because the connection may no longer exist after the
    // event.
    deliverFault(call->responder, fallback, Fault::make(QStringLiteral("error"), code, description, details));
}

} // namespace platform::remoting
