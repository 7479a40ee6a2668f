// Small helpers for plain text.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

constexpr std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    return first == text.npos ? std::string_view{} : text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

constexpr bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

// Lets an unordered container of strings be searched with a string_view.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace velmora
