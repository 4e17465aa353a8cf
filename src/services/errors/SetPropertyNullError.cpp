/*
 * Builds the error for a refused null, putting the property name into a default text unless the
 * caller gives its own.
 */
#include "services/errors/SetPropertyNullError.h"

namespace services::errors {

namespace {
QString defaultMessage(const QString& name) {
    return QStringLiteral("Attempt to set property '") + name +
           QStringLiteral("' to null failed. Property '") + name + QStringLiteral("' does not allow nulls.");
}
} // namespace

// An empty message counts as not given.
SetPropertyNullError::SetPropertyNullError(const QString& propertyName, const QString& message, int errorID)
    : HXError(message.isEmpty() ? defaultMessage(propertyName) : message, errorID,
              QStringLiteral("SetPropertyNullError")) {}

} // namespace services::errors
