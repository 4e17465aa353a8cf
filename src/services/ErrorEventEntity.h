#pragma once

#include <QString>

namespace services {

// The record of one error or status event, as the remote logger sends it. `Text` is none when the
// event carried no description; `Status` is -1 unless the event was an HTTP status.
struct ErrorEventEntity {
    ErrorEventEntity(QString type, QString text, QString code, QString level, int status, QString error,
                     QString stackTrace)
        : Type(std::move(type)), Text(std::move(text)), Code(std::move(code)), Level(std::move(level)),
          Status(status), Error(std::move(error)), StackTrace(std::move(stackTrace)) {}

    QString Type;
    QString Text;
    QString Code;
    QString Level;
    int Status;
    QString Error;
    QString StackTrace;
};

} // namespace services
