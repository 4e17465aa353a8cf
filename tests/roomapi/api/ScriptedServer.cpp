/*
 * Plays the server end of RTMP in memory for the room API tests. Each transport the client's
 * NetConnection asks for is a Link, which takes its answer from a queue when it is made and
 * decodes the client's bytes with a server-side protocol session. Decoded messages are logged in
 * the server's lists and, where wanted, answered; replies travel back through 0 ms timers, so the
 * client sees them only after the clock advances. The Link that last accepted a connect is the
 * target of server calls and of closing.
 */
#include "ScriptedServer.h"

#include "platform/core/Timer.h"
#include "platform/rtmp/ClientTransport.h"
#include "platform/rtmp/protocol/ProtocolSession.h"

#include <QUrl>
#include <map>

namespace roomapitest {

using namespace platform::rtmp;

class ScriptedServer::Link : public ClientTransport {
public:
    Link(ScriptedServer& server, std::size_t attempt, Answer answer)
        : m_server(server), m_alive(server.m_alive), m_attempt(attempt), m_answer(answer) {}
    // The shared flag outlives the server, so a link destroyed after the server does not touch its
    // dangling reference. A link that is no longer current leaves the pointer alone, as it may
    // belong to a newer one.
    ~Link() override {
        if (*m_alive && m_server.m_current == this)
            m_server.m_current = nullptr;
    }

    void open(const QString& host, quint16 port) override {
        // The attempt is looked up by index each time, because a later push_back may move the
        // vector's elements.
        Attempt& a = m_server.m_attempts[m_attempt];
        a.host = host;
        a.port = port;
        later([this] {
            if (m_answer == Answer::Fail) {
                // Set before the callback, so that writes made from onError or later are dropped.
                m_done = true;
                if (onError)
                    onError(QStringLiteral("Connection refused"));
                return;
            }
            m_open = true;
            if (onOpened)
                onOpened();
        });
    }
    void write(const QByteArray& bytes) override {
        if (m_done)
            return;
        // One write may complete several messages; the loop handles them all first, so their
        // answers leave as one batch.
        m_session.receive(bytes);
        while (auto m = m_session.next())
            handle(*m);
        deliver();
    }
    // The client's own close reports nothing back, unlike serverClose, which calls onClosed.
    void close() override {
        m_done = true;
        m_open = false;
    }
    bool isOpen() const override { return m_open && !m_done; }
    QString kind() const override { return QStringLiteral("scripted"); }

    // Transaction ID 0 tells the client that no answer is wanted. With a callback the IDs count up
    // from 1, and the callback waits in m_answers until a _result or _error with the same ID comes
    // in.
    void serverCall(const QString& name, const QList<Value>& args,
                    std::function<void(bool, const Value&)> onAnswer) {
        double tid = 0;
        if (onAnswer) {
            tid = m_nextTid++;
            m_answers[tid] = std::move(onAnswer);
        }
        m_session.send(encodeCommand(Command{name, tid, Value::null(), args}, m_encoding));
        deliver();
    }
    void serverClose() {
        // The client may close between this call and the timer, so m_done is checked when the
        // timer fires; onClosed then runs at most once.
        later([this] {
            if (m_done)
                return;
            m_done = true;
            if (onClosed)
                onClosed();
        });
    }

private:
    void later(std::function<void()> f) { platform::Timer::singleShot(0, this, std::move(f)); }
    void deliver() {
        if (!m_session.hasOutput())
            return;
        // The bytes are taken now but checked against m_done only on arrival, so whatever is still
        // on its way when the link closes is lost.
        const QByteArray bytes = m_session.takeOutput();
        later([this, bytes] {
            if (!m_done && onData)
                onData(bytes);
        });
    }
    void handle(const Message& m) {
        if (isData(m)) {
            const DataMessage d = decodeData(m);
            m_server.m_dataMessages.push_back({d.handler, d.args, m.type == quint8(MessageType::DataAmf3)});
            return;
        }
        if (!isCommand(m))
            return;
        const Command c = decodeCommand(m);
        if (c.name == QLatin1String("connect")) {
            Attempt& a = m_server.m_attempts[m_attempt];
            a.tcUrl = c.commandObject["tcUrl"].toString();
            a.args = c.args;
            a.connectSeen = true;
            answerConnect(c);
        } else if (c.name == QLatin1String("_result") || c.name == QLatin1String("_error")) {
            auto it = m_answers.find(c.transactionId);
            if (it != m_answers.end()) {
                // Moved out and erased before it runs, so the callback may make further server
                // calls and cannot be answered twice.
                auto f = std::move(it->second);
                m_answers.erase(it);
                f(c.name == QLatin1String("_result"), c.args.value(0));
            }
        } else {
            m_server.m_calls.push_back({c.name, c.args, m.type == quint8(MessageType::CommandAmf3)});
            // Needs no entry in callAnswers: stream IDs count 1, 2, 3 on each link. Other calls
            // are answered only if they carry a transaction ID and have an entry; the rest are
            // just logged.
            if (c.name == QLatin1String("createStream"))
                m_session.send(encodeCommand(
                    Command{
                        QStringLiteral("_result"), c.transactionId, Value::null(), {double(m_nextStream++)}},
                    m_encoding));
            else if (c.transactionId != 0 && m_server.callAnswers.contains(c.name)) {
                const auto& [ok, value] = m_server.callAnswers[c.name];
                m_session.send(
                    encodeCommand(Command{ok ? QStringLiteral("_result") : QStringLiteral("_error"),
                                          c.transactionId,
                                          Value::null(),
                                          {value}},
                                  m_encoding));
            }
        }
    }
    void answerConnect(const Command& c) {
        if (m_answer == Answer::Silent)
            return;
        if (m_answer == Answer::Accept) {
            // Later messages use the encoding settled here, AMF3 only if the client asked for 3.
            // The connect reply itself stays AMF0 and names the choice in its info object.
            m_encoding =
                c.commandObject["objectEncoding"].toInt() == 3 ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0;
            Value info = statusObject(QStringLiteral("status"), status::ConnectSuccess,
                                      QStringLiteral("Connection succeeded."));
            info.set(QStringLiteral("objectEncoding"), double(int(m_encoding)));
            m_session.send(encodeCommand(Command{QStringLiteral("_result"),
                                                 c.transactionId,
                                                 Value::object({{"fmsVer", "FMS/3,5"}}),
                                                 {info}},
                                         ObjectEncoding::Amf0));
            // Only an accepted link becomes current; a rejected or silent one never receives
            // server calls.
            m_server.m_current = this;
            return;
        }
        const QString code = m_answer == Answer::Reject ? status::ConnectRejected : status::ConnectInvalidApp;
        m_session.send(
            encodeCommand(Command{QStringLiteral("_error"),
                                  c.transactionId,
                                  Value::null(),
                                  {statusObject(QStringLiteral("error"), code, QStringLiteral("No."))}},
                          ObjectEncoding::Amf0));
    }

    ScriptedServer& m_server;
    std::shared_ptr<bool> m_alive;
    std::size_t m_attempt;
    Answer m_answer;
    ProtocolSession m_session{ProtocolSession::Role::Server, [] { return 0u; }};
    ObjectEncoding m_encoding = ObjectEncoding::Amf0;
    bool m_open = false;
    bool m_done = false;
    double m_nextTid = 1;
    int m_nextStream = 1;
    std::map<double, std::function<void(bool, const Value&)>> m_answers;
};

ScriptedServer::ScriptedServer() : m_alive(std::make_shared<bool>(true)) {}

ScriptedServer::~ScriptedServer() {
    *m_alive = false;
}

void ScriptedServer::install(NetConnection& connection) {
    // The answer is fixed when the transport is made, not when its connect arrives. With answers
    // {Fail, Accept}, the first attempt fails, the second succeeds, and so does a third, by
    // default.
    connection.setTransportFactory([this](const QString& scheme) -> ClientTransport* {
        m_attempts.push_back(Attempt{scheme, {}, 0, {}, {}, false});
        Answer answer = Answer::Accept;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        return new Link(*this, m_attempts.size() - 1, answer);
    });
}

QList<ScriptedServer::Call> ScriptedServer::callsNamed(const QString& name) const {
    QList<Call> out;
    for (const Call& c : m_calls)
        if (c.name == name)
            out.append(c);
    return out;
}

// Without a current link the call is dropped and onAnswer never runs.
void ScriptedServer::call(const QString& name, const QList<Value>& args,
                          std::function<void(bool, const Value&)> onAnswer) {
    if (m_current)
        m_current->serverCall(name, args, std::move(onAnswer));
}

void ScriptedServer::close() {
    if (m_current)
        m_current->serverClose();
}

bool ScriptedServer::linkOpen() const {
    // A closed link stays current until it is destroyed, so the pointer alone does not mean open.
    return m_current && m_current->isOpen();
}

} // namespace roomapitest
