#pragma once

#include "platform/core/Error.h"

namespace services::errors {

// The base of the room library's errors. Its name is the class name, which is what the remote
// logger reports for it.
class HXError : public platform::Error {
public:
    explicit HXError(QString message = {}, int errorID = 0)
        : platform::Error(std::move(message), errorID, QStringLiteral("HXError")) {}

protected:
    HXError(QString message, int errorID, QString name)
        : platform::Error(std::move(message), errorID, std::move(name)) {}
};

} // namespace services::errors
