#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGINT and SIGTERM (Ctrl+C, kill) ask the app to quit the normal way, through the event loop,
// instead of ending the process where it stands. The handler only writes the signal's number to a
// pipe; a socket notifier on the loop reads it and emits `received`. One instance at a time.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether the handlers are installed (false when the pipe could not be made).
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signal);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
