#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace ui::shell {

// One running app per user on a desktop: a later start hands its arguments to the running one over
// a local socket and ends. The running one turns each hand-over into an invocation of the runtime.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MAX_MESSAGE = 64 * 1024; // a deep link is short; more is not ours
    static constexpr int HANDOVER_TIMEOUT_MS = 2000;

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Tries the running app first: true when it took the arguments (this process should end).
    bool handOver(const QStringList& arguments);
    // Listens for later starts; false when the name cannot be taken.
    bool listen();
    QString serverName() const { return m_name; }

    // The default name for this user's session.
    static QString defaultServerName();

signals:
    void invoked(const QStringList& arguments);

private:
    void onConnection();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace ui::shell
