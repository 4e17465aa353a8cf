#pragma once

#include <array>

namespace services {

struct ResourceText {
    const char16_t* key;
    const char16_t* english; // nullptr: no built-in text
};

const std::array<ResourceText, 158>& resourceTexts();

} // namespace services
