// The source names of types and enumerators, for log lines and for data files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace velmora {
namespace detail {

// Cuts the template argument out of "... [with T = velmora::Coin]".
constexpr std::string_view TemplateArgument(std::string_view signature) {
    signature.remove_prefix(signature.find(" = ") + 3);
    return signature.substr(0, signature.find_first_of(";]"));
}

template <auto Value>
constexpr const char* ValueSignature() {
    return __PRETTY_FUNCTION__;
}

inline constexpr int kFirstEnumValue = -2;
inline constexpr int kEnumValueCount = 52;

// A value without an enumerator is spelled as a cast: "(CoinType)7".
constexpr std::string_view EnumeratorName(std::string_view signature) {
    const std::string_view name = TemplateArgument(signature);
    return name.starts_with('(') ? std::string_view{} : name.substr(name.rfind(':') + 1);
}

template <class Enum, int... Index>
constexpr auto EnumNames(std::integer_sequence<int, Index...>) {
    return std::array{EnumeratorName(ValueSignature<static_cast<Enum>(Index + kFirstEnumValue)>())...};
}

template <class Enum>
inline constexpr auto kEnumNames = EnumNames<Enum>(std::make_integer_sequence<int, kEnumValueCount>{});

} // namespace detail

template <class T>
constexpr std::string_view TypeName() {
    return detail::TemplateArgument(__PRETTY_FUNCTION__);
}

// Knows the enumerators from -2 to 49 of an enum class; any other value has an empty name.
template <class Enum>
constexpr std::string_view EnumName(Enum value) {
    const long long index = static_cast<long long>(value) - detail::kFirstEnumValue;
    return index >= 0 && index < detail::kEnumValueCount ? detail::kEnumNames<Enum>[index] : std::string_view{};
}

template <class Enum>
constexpr std::optional<Enum> EnumFromName(std::string_view name) {
    for (int index = 0; index < detail::kEnumValueCount && !name.empty(); ++index)
        if (detail::kEnumNames<Enum>[index] == name)
            return static_cast<Enum>(index + detail::kFirstEnumValue);
    return std::nullopt;
}

// In ascending order.
template <class Enum>
std::vector<Enum> EnumValues() {
    std::vector<Enum> values;
    for (int index = 0; index < detail::kEnumValueCount; ++index)
        if (!detail::kEnumNames<Enum>[index].empty())
            values.push_back(static_cast<Enum>(index + detail::kFirstEnumValue));
    return values;
}

// The run-time class of an object, as its source spells it: "velmora::MainMenuPopup".
std::string RuntimeTypeName(std::type_index type);

} // namespace velmora
