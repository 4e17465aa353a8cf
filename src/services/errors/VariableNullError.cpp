/*
 * Builds the error's text from the variable name, so "room" gives "Variable 'room' is null.",
 * unless a non-empty message replaces it whole.
 */
#include "services/errors/VariableNullError.h"

namespace services::errors {

VariableNullError::VariableNullError(const QString& variableName, const QString& message, int errorID)
    : HXError(message.isEmpty() ? QStringLiteral("Variable '") + variableName + QStringLiteral("' is null.")
                                : message,
              errorID, QStringLiteral("VariableNullError")) {}

} // namespace services::errors
