#pragma once

#include "services/errors/HXError.h"

namespace services::errors {

// A property that does not allow nulls was set to none.
class SetPropertyNullError : public HXError {
public:
    explicit SetPropertyNullError(const QString& propertyName, const QString& message = {}, int errorID = 0);
};

} // namespace services::errors
