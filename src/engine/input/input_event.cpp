/*
 * Looks up keys and gamepad buttons by name for callers that hold binding paths. Each table lists
 * its names in the order of the enum's values, so the position of a match, cast back, is the value
 * itself. Both lookups share one search, and an unknown name gives an empty optional.
 */
#include "engine/input/input_event.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace velmora {
namespace {

template <typename Enum>
using Names = std::array<std::string_view, static_cast<std::size_t>(Enum::Count)>;

// The order must follow Key: "leftArrow" stands at index 6, the value of Key::Left. A name out of
// place would silently answer for another key.
constexpr Names<Key> kKeyNames{"escape",    "enter",      "backspace", "delete",    "tab",  "space",
                               "leftArrow", "rightArrow", "upArrow",   "downArrow", "home", "end",
                               "ctrl",      "w",          "a",         "s",         "d"};

constexpr Names<PadButton> kPadButtonNames{"buttonSouth", "buttonEast",   "buttonWest",     "buttonNorth",
                                           "start",       "select",       "leftShoulder",   "rightShoulder",
                                           "leftTrigger", "rightTrigger", "leftStickPress", "rightStickPress",
                                           "dpad/up",     "dpad/down",    "dpad/left",      "dpad/right"};

template <typename Enum>
std::optional<Enum> FromName(const Names<Enum>& names, std::string_view name) {
    // Binding paths ignore case.
    const auto found = std::ranges::find_if(names, [name](std::string_view candidate) {
        // The characters are taken as unsigned because std::tolower is undefined for negative
        // values.
        return std::ranges::equal(candidate, name,
                                  [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    });
    if (found == names.end())
        return std::nullopt;
    return static_cast<Enum>(found - names.begin());
}

} // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    return FromName<Key>(kKeyNames, name);
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    return FromName<PadButton>(kPadButtonNames, name);
}

} // namespace velmora
