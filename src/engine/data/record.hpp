// Lets a plain struct be read from and written as JSON under its members' own names.
#pragma once

#include "engine/base/text.hpp"

#include <algorithm>
#include <string_view>
#include <tuple>

// struct WalletData { std::int64_t Gold = 0; std::vector<int> Slots; VELMORA_RECORD(Gold, Slots) };
// A type with a shape of its own has Read(const DataNode&) and Write(JsonWriter&) members instead.
#define VELMORA_RECORD(...)                                                                                            \
    static constexpr std::string_view FieldNames() {                                                                   \
        return #__VA_ARGS__;                                                                                           \
    }                                                                                                                  \
    auto Fields() {                                                                                                    \
        return std::tie(__VA_ARGS__);                                                                                  \
    }                                                                                                                  \
    auto Fields() const {                                                                                              \
        return std::tie(__VA_ARGS__);                                                                                  \
    }

namespace velmora {

template <class T>
concept Record = requires {
    T::FieldNames();
};

template <class T>
concept MapLike = requires {
    typename T::mapped_type;
};

template <class T>
concept OptionalLike = requires(T value) {
    value.has_value();
    value.emplace();
};

constexpr std::string_view TakeFieldName(std::string_view& names) {
    const std::string_view name = names.substr(0, names.find(','));
    names.remove_prefix(std::min(name.size() + 1, names.size()));
    return Trim(name);
}

// Calls visit(name, member) for each field, in declared order.
template <class T, class Visitor>
void ForEachField(T& record, Visitor visit) {
    std::string_view names = T::FieldNames();
    std::apply([&](auto&... fields) { (visit(TakeFieldName(names), fields), ...); }, record.Fields());
}

} // namespace velmora
