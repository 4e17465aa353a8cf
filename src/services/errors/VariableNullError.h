#pragma once

#include "services/errors/HXError.h"

namespace services::errors {

// A variable that must hold a value holds none: "Variable '<name>' is null." unless a message is given.
class VariableNullError : public HXError {
public:
    explicit VariableNullError(const QString& variableName, const QString& message = {}, int errorID = 0);
};

} // namespace services::errors
