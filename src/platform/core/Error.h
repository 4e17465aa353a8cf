#pragma once

#include <QString>
#include <exception>

namespace platform {

// The one error type the system raises: an id, the exact message text, a kind name and the stack
// as far as it could be captured where the error was made.
class Error : public std::exception {
public:
    explicit Error(QString message, int errorID = 0, QString name = QStringLiteral("Error"));

    int errorID() const { return m_errorID; }
    const QString& message() const { return m_message; }
    const QString& name() const { return m_name; }
    const QString& stackTrace() const { return m_stackTrace; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_errorID;
    QString m_message;
    QString m_name;
    QString m_stackTrace;
    QByteArray m_what;
};

// The call stack of the caller, one "\tat <function>" line per frame, as Error records it.
QString currentStackTrace();

// A bad argument given to an operation ("Parameter roomName cannot be null").
class ArgumentError : public Error {
public:
    explicit ArgumentError(QString message, int errorID = 0)
        : Error(std::move(message), errorID, QStringLiteral("ArgumentError")) {}
};

// An operation that cannot be done in the current state or place ("Invalid host URL").
class IllegalOperationError : public Error {
public:
    explicit IllegalOperationError(QString message, int errorID = 0)
        : Error(std::move(message), errorID, QStringLiteral("IllegalOperationError")) {}
};

// Input from outside (network, files) that does not parse.
class FormatError : public Error {
public:
    explicit FormatError(QString message, int errorID = 0)
        : Error(std::move(message), errorID, QStringLiteral("FormatError")) {}
};

} // namespace platform
