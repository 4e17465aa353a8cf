#pragma once

#include "foundation/util/StringUtilsBase.h"

namespace foundation::utils {

// A suggestion of 19 to 30 letters stays whole; only a longer one is cut, to 30.
struct StringUtilsBounds {
    static constexpr int minLength = 5;
    static constexpr int maxLength = 30;
    static constexpr int cutAbove = 18;
    static constexpr int cutTo = 30;
};

// The string helpers with the wide room-address bounds (5 to 30 letters), used by the create-your-room
// form. Its twin, foundation::util::StringUtils (util/StringUtils.h), has the narrow bounds.
class StringUtils final : public util::detail::BasicStringUtils<StringUtilsBounds> {
public:
    StringUtils() = delete;
};

} // namespace foundation::utils
