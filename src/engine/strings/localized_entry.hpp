// Names a visible text by its string-table key, with the arguments to put into it.
#pragma once

#include "engine/base/ordered_map.hpp"

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora {

class DataNode;

using TextArguments = OrderedMap<std::string, std::string>;

// In data: "some.key", or {"EntryKey": "some.key", "Args": {"amount": "5"}}.
struct LocalizedEntryData {
    std::string EntryKey;
    // An entry refers to them as {name}.
    TextArguments Args;

    bool operator==(const LocalizedEntryData&) const = default;

    // Entry("shop.level").With("level", 3)
    template <class T>
    LocalizedEntryData With(const std::string& name, const T& value) const {
        LocalizedEntryData entry = *this;
        entry.Args[name] = ArgumentText(value);
        return entry;
    }

    // The text in the current language; empty without a key.
    std::string Text() const;
    void Read(const DataNode& node);

    template <class T>
    static std::string ArgumentText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else
            return fmt::to_string(value);
    }
};

// Names its arguments {0}, {1} and so on.
template <class... Args>
LocalizedEntryData Entry(std::string_view key, const Args&... args) {
    LocalizedEntryData entry{std::string(key), {}};
    (..., void(entry = entry.With(std::to_string(entry.Args.size()), args)));
    return entry;
}

// The text as it reads now. A label that should follow the language takes the Entry instead.
template <class... Args>
std::string Localize(std::string_view key, const Args&... args) {
    return Entry(key, args...).Text();
}

} // namespace velmora
