/*
 * Turns log calls into argument lists, queues them by kind and sends them to a remote gateway. A
 * record passes from a Log method through add to send, and the end of its call brings advance,
 * which removes it and sends the next. Queues, settings, connection and secrets sit in one static
 * State that is used without a lock, so callers have to stay on one thread.
 */
#include "services/Logger.h"

#include "platform/core/ErrorEvents.h"
#include "platform/core/Logging.h"
#include "platform/remoting/RemotingConnection.h"
#include "services/ErrorServices.h"
#include "services/Settings.h"

#include <QStringList>
#include <array>
#include <deque>

namespace services {

using platform::amf::Value;
using platform::remoting::RemotingConnection;

namespace {

// One line of records for one gateway operation. The record in flight stays at the front until its
// call ends, so the size counts it too.
struct RecordQueue {
    RecordQueue(QString operation, bool errorSwitch)
        : operation(std::move(operation)), errorSwitch(errorSwitch) {}
    QString operation;
    bool errorSwitch = true; // LogErrors, else LogTraces
    std::deque<QList<Value>> records;
    bool busy = false;
    // Counts the records pushed out by add when the queue is full, not those that send discards
    // after an exception.
    qsizetype dropped = 0;
};

struct State {
    std::shared_ptr<Settings> settings;
    std::unique_ptr<RemotingConnection> connection;
    // The order must match Logger::Queue, whose value is the index in queueOf: Traces is 0 and
    // GeneralErrors is 3.
    std::array<RecordQueue, 4> queues{RecordQueue{Logger::LOG, false}, RecordQueue{Logger::LOG_ERROR, true},
                                      RecordQueue{Logger::LOG_ERROR_EVENT, true},
                                      RecordQueue{Logger::LOG_GENERAL_ERROR, true}};
    QStringList secrets;
};

State& state() {
    static State s;
    return s;
}

RecordQueue& queueOf(Logger::Queue q) {
    return state().queues[size_t(q)];
}

// A text argument: a null text travels as null, so the gateway can tell none from "".
Value textOrNull(const QString& text) {
    return text.isNull() ? Value::null() : Value(text);
}
// For arguments that always travel as text: a null string becomes an empty one.
Value textOrEmpty(const QString& text) {
    return Value(text.isNull() ? QStringLiteral("") : text);
}

// Declared ahead because send and advance call each other.
void send(RecordQueue& queue);

// Ends the call of the front record. The check for an empty queue matters when resetForTests has
// cleared the records while a call was still open.
void advance(RecordQueue& queue) {
    if (!queue.records.empty())
        queue.records.pop_front();
    queue.busy = false;
    if (!queue.records.empty())
        send(queue);
}

// Sends the head record; a record the connection cannot take is dropped so the queue never sticks.
void send(RecordQueue& queue) {
    RemotingConnection* connection = state().connection.get();
    while (connection && !queue.records.empty()) {
        // Works on a copy, leaving the queued record as it was. Redacting at this point also
        // covers secrets registered after the record was queued.
        QList<Value> arguments = queue.records.front();
        for (Value& a : arguments) {
            if (a.isString())
                a = Value(Logger::redact(a.toString()));
        }
        // An exception drops the front record and the loop tries the next; a call that is accepted
        // leaves the loop, which keeps one call in flight per queue.
        try {
            // The callbacks run after this function has returned. The pointer stays good because
            // the queues live in the static State and are cleared, never replaced.
            RecordQueue* q = &queue;
            // The result and the fault end the call alike; a fault is not recorded, or a failing
            // gateway would feed its own queue.
            auto done = [q](auto&&...) { advance(*q); };
            connection->callWithArguments(queue.operation, {done, done}, std::move(arguments));
            queue.busy = true;
            return;
        } catch (const std::exception& e) {
            qCWarning(lcLogger).noquote() << "Logger: dropped a record of" << queue.operation << ":"
                                          << Logger::redact(QString::fromUtf8(e.what()));
            queue.records.pop_front();
        }
    }
}

void onConnectionStatus(platform::Event& event) {
    auto& status = static_cast<platform::rtmp::NetStatusEvent&>(event);
    qCDebug(lcLogger).noquote() << "Logger gateway:" << status.level() << status.code()
                                << Logger::redact(status.description());
}

// The connection, made when the settings name a gateway; none otherwise.
RemotingConnection* ensureConnection() {
    State& s = state();
    // An existing connection is returned without a look at the settings, so later settings with
    // another address do not move it.
    if (s.connection)
        return s.connection.get();
    if (!s.settings || s.settings->LoggerGatewayUrl().isEmpty())
        return nullptr;
    auto connection = std::make_unique<RemotingConnection>();
    connection->setTimeoutMs(Logger::kCallTimeoutMs);
    // Listeners go on before connect, so that events raised during connecting are heard as well.
    connection->addEventListener(platform::rtmp::NetStatusEvent::NET_STATUS, {&s, "logger status"},
                                 onConnectionStatus);
    for (const QString& type : {platform::IOErrorEvent::IO_ERROR, platform::AsyncErrorEvent::ASYNC_ERROR,
                                platform::SecurityErrorEvent::SECURITY_ERROR}) {
        connection->addEventListener(type, {&s, "logger error"}, [](platform::Event& e) {
            qCDebug(lcLogger).noquote() << "Logger gateway:" << e.type;
        });
    }
    connection->connect(s.settings->LoggerGatewayUrl());
    s.connection = std::move(connection);
    return s.connection.get();
}

// Read anew for each added record, so a changed setting counts from the next one; without settings
// the switch is off.
bool switchOn(const RecordQueue& queue) {
    const Settings* settings = state().settings.get();
    return settings && (queue.errorSwitch ? settings->LogErrors() : settings->LogTraces());
}

void add(Logger::Queue which, QList<Value> record) {
    RecordQueue& queue = queueOf(which);
    // With 500 records and a call in flight, the one at index 1 is erased and the new one brings
    // the size back to 500; with no call in flight, index 0 goes.
    if (qsizetype(queue.records.size()) >= Logger::kMaxQueuedRecords) {
        // The oldest waiting record gives way; the head stays while its call is in flight.
        queue.records.erase(queue.records.begin() + (queue.busy ? 1 : 0));
        ++queue.dropped;
    }
    queue.records.push_back(std::move(record));
    // Records wait here while there is no gateway or the switch is off. If three are waiting when
    // both are ready, the fourth add sends the first, and advance sends the others without asking
    // the switch again. The connection is tested first, so it is made even for a queue that is
    // switched off.
    if (ensureConnection() && switchOn(queue) && !queue.busy)
        send(queue);
}

} // namespace

void Logger::Initialize(std::shared_ptr<Settings> settings) {
    // Records queued earlier are kept, but they start moving only with the next add to their
    // queue.
    state().settings = std::move(settings);
}

Settings* Logger::settings() {
    return state().settings.get();
}

void Logger::LogTrace(const QString& text) {
    add(Queue::Traces, {textOrEmpty(text)});
}

void Logger::LogError(const std::exception_ptr& error) {
    const ErrorDescription d = ErrorDescription::of(error);
    add(Queue::Errors, {Value(d.id), textOrEmpty(d.name), textOrEmpty(d.message), textOrNull(d.stackTrace)});
}

void Logger::LogErrorEvent(const QString& type, const QString& text, const QString& code,
                           const QString& level, int status, const QString& error,
                           const QString& stackTrace) {
    // The status travels as text, so the default becomes "-1".
    add(Queue::ErrorEvents, {textOrEmpty(type), textOrNull(text), textOrEmpty(code), textOrEmpty(level),
                             Value(QString::number(status)), textOrEmpty(error), textOrNull(stackTrace)});
}

void Logger::LogGeneralError(const QString& text) {
    add(Queue::GeneralErrors, {textOrEmpty(text)});
}

void Logger::addSecret(const QString& secret) {
    QStringList& secrets = state().secrets;
    if (secret.size() < 4 || secrets.contains(secret))
        return;
    // Adding a 65th secret pushes out the first. A repeated secret keeps its old place, so
    // registering it again does not extend its stay.
    if (secrets.size() >= kMaxSecrets)
        secrets.removeFirst();
    secrets.append(secret);
}

QString Logger::redact(QString text) {
    if (text.isEmpty())
        return text;
    const State& s = state();
    for (const QString& secret : s.secrets)
        text.replace(secret, REDACTED);
    // The ticket is taken from the present settings on each call and uses up none of the kept
    // secrets; the four-character minimum holds for it too.
    if (s.settings && s.settings->Ticket().size() >= 4)
        text.replace(s.settings->Ticket(), REDACTED);
    return text;
}

qsizetype Logger::queued(Queue queue) {
    return qsizetype(queueOf(queue).records.size());
}

bool Logger::isBusy(Queue queue) {
    return queueOf(queue).busy;
}

qsizetype Logger::dropped(Queue queue) {
    return queueOf(queue).dropped;
}

RemotingConnection* Logger::connection() {
    return state().connection.get();
}

void Logger::resetForTests() {
    State& s = state();
    if (s.connection)
        s.connection->close();
    s.connection.reset();
    s.settings.reset();
    s.secrets.clear();
    // The queues are emptied in place, so each keeps its operation name and its switch.
    for (RecordQueue& q : s.queues) {
        q.records.clear();
        q.busy = false;
        q.dropped = 0;
    }
}

} // namespace services
