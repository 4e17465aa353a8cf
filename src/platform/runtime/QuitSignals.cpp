/*
 * Carries SIGINT and SIGTERM from the signal handler to the event loop. The handler writes one
 * byte to g_pipe[1]; the notifier watches g_pipe[0], and readPipe() turns each byte into a
 * received signal. The descriptors are file-level because a signal handler gets no object to work
 * with, which is also why one instance at a time can be active.
 */
#include "platform/runtime/QuitSignals.h"

#include "platform/core/Logging.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM};
int g_pipe[2] = {-1, -1};

extern "C" void onQuitSignal(int signal) {
    // write() may change errno, and the interrupted code may be about to read its own.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // Async-signal-safe; a full pipe loses nothing that matters (a quit is already on its way).
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}
} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // A descriptor already set belongs to another instance; the short circuit keeps its pair from
    // being overwritten, and this one stays inactive.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qCWarning(lcRuntime) << "quit signals: no pipe; Ctrl+C and kill end the app at once";
        return;
    }
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readPipe(); });
    // Installed last, so the handler has an open descriptor from its first signal.
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    if (!m_notifier)
        return;
    // Default handling returns before the descriptors close, so no later signal writes to a closed
    // one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::readPipe() {
    unsigned char bytes[16];
    ssize_t n = 0;
    // The descriptor is non-blocking: once drained, read() returns -1 and the loop ends instead of
    // stalling the event loop.
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i) {
            qCInfo(lcRuntime) << "signal" << int(bytes[i]) << "asks the app to quit";
            emit received(int(bytes[i]));
        }
}

} // namespace platform
