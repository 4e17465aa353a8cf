#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace platform::rtmp {

// The byte pipe under a client connection: TCP for rtmp://, the HTTP tunnel for rtmpt://. The
// owner sets the callbacks; the transport calls them from the event loop (behind the catch point)
// and, after onClosed or onError, never again. Implementations resolve (host, port) through
// AddressResolver. A QObject so that an owner may drop it from inside one of its callbacks
// (release it with deleteLater()).
class ClientTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts connecting; onOpened or onError follows.
    virtual void open(const QString& host, quint16 port) = 0;
    // Bytes for the peer; written in order once open (earlier writes wait).
    virtual void write(const QByteArray& bytes) = 0;
    // Ends the pipe, flushing what was written if it can. No callback runs afterwards.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // "tcp", "rtmpt": for traces.
    virtual QString kind() const = 0;

    std::function<void()> onOpened;
    std::function<void(const QByteArray&)> onData;
    // The peer ended an open pipe.
    std::function<void()> onClosed;
    // The pipe could not be opened, or broke.
    std::function<void(const QString& error)> onError;

    void clearCallbacks() {
        onOpened = {};
        onData = {};
        onClosed = {};
        onError = {};
    }
};

} // namespace platform::rtmp
