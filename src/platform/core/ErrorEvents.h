#pragma once

#include "Event.h"

#include <exception>

namespace platform {

// The error and status events that connections and devices report beside "netStatus". Owners
// record them (the room library's error services); nothing dispatches them by itself.

// An input or output failure of a connection.
class IOErrorEvent : public Event {
public:
    static inline const QString IO_ERROR = QStringLiteral("ioError");
    explicit IOErrorEvent(QString text = {}, QString type = IO_ERROR)
        : Event(std::move(type)), text(std::move(text)) {}
    QString text;
};

// An error raised where nobody could catch it (a server call the client object could not take).
class AsyncErrorEvent : public Event {
public:
    static inline const QString ASYNC_ERROR = QStringLiteral("asyncError");
    explicit AsyncErrorEvent(QString text = {}, std::exception_ptr error = nullptr,
                             QString type = ASYNC_ERROR)
        : Event(std::move(type)), text(std::move(text)), error(std::move(error)) {}
    QString text;
    std::exception_ptr error;
};

// A connection refused for reasons of security (an address the sandbox does not allow).
class SecurityErrorEvent : public Event {
public:
    static inline const QString SECURITY_ERROR = QStringLiteral("securityError");
    explicit SecurityErrorEvent(QString text = {}, QString type = SECURITY_ERROR)
        : Event(std::move(type)), text(std::move(text)) {}
    QString text;
};

// A device's status (microphone or camera: "Microphone.Muted", "Camera.Unmuted").
class StatusEvent : public Event {
public:
    static inline const QString STATUS = QStringLiteral("status");
    StatusEvent(QString code, QString level, QString type = STATUS)
        : Event(std::move(type)), code(std::move(code)), level(std::move(level)) {}
    QString code;
    QString level;
};

// The HTTP status of a request's reply.
class HTTPStatusEvent : public Event {
public:
    static inline const QString HTTP_STATUS = QStringLiteral("httpStatus");
    explicit HTTPStatusEvent(int status = 0, QString type = HTTP_STATUS)
        : Event(std::move(type)), status(status) {}
    int status;
};

} // namespace platform
