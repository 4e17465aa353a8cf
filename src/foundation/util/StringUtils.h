#pragma once

#include "foundation/util/StringUtilsBase.h"

namespace foundation::util {

struct StringUtilsBounds {
    static constexpr int minLength = 7;
    static constexpr int maxLength = 18;
    static constexpr int cutAbove = 18;
    static constexpr int cutTo = 18;
};

// The string helpers with the narrow room-address bounds (7 to 18 letters), used by the hyperlink
// component. Its twin, foundation::utils::StringUtils (utils/StringUtils.h), has the wide bounds.
class StringUtils final : public detail::BasicStringUtils<StringUtilsBounds> {
public:
    StringUtils() = delete;
};

} // namespace foundation::util
