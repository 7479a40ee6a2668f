/*
 * Takes a script line apart word by word, converting words to numbers when asked. Number, Seconds
 * and Point draw on Next, so a word is used up even when its conversion then throws. The unread
 * remainder is a view, so the line's characters must outlive the object.
 */
#include "playtest/words.hpp"

#include "engine/base/text.hpp"

#include <charconv>
#include <stdexcept>
#include <utility>

namespace velmora::playtest {

std::optional<long double> ParseNumber(std::string_view text) {
    long double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses "12a"; it
    // accepts "inf" and "nan", which the finite check refuses.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Words::Words(std::string_view line) : _rest(Trim(line)) {}

std::string Words::Next() {
    if (IsEmpty())
        throw std::runtime_error("an argument is missing");
    const std::string_view word = Peek();
    _rest = Trim(_rest.substr(word.size()));
    return std::string(word);
}

float Words::Number() {
    constexpr long double kLargest = 1e7;
    const std::string word = Next();
    const auto number = ParseNumber(word);
    if (!number || std::abs(*number) > kLargest)
        throw std::runtime_error("'" + word + "' is not a usable number");
    return static_cast<float>(*number);
}

float Words::Seconds() {
    const float seconds = Number();
    if (seconds < 0.f)
        throw std::runtime_error("a time cannot be negative");
    return seconds;
}

Vec2 Words::Point() {
    // Braced initialisers run left to right, so the first word becomes the first coordinate.
    return {Number(), Number()};
}

std::string Words::Rest() {
    return std::string(std::exchange(_rest, {}));
}

} // namespace velmora::playtest
