// Writes compact JSON in the shapes that DataNode reads back in its save dialect.
#pragma once

#include "engine/data/record.hpp"
#include "engine/math/vector.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora {

// One writer holds one top-level value, since a second would be joined to it by a comma. Begin and
// End calls must pair up, and inside an object each Key() needs exactly one value after it;
// nothing here checks either rule.
class JsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { _text += '}'; }
    void BeginArray() { Open('['); }
    void EndArray() { _text += ']'; }
    void Key(std::string_view key);
    // Text that is already JSON.
    void Raw(std::string_view json);

    template <class T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

    template <class T>
    void Value(const T& value) {
        // The order of the cases matters: a type with its own Write() uses it even if it also
        // lists fields.
        if constexpr (requires { value.Write(*this); }) {
            value.Write(*this);
        } else if constexpr (Record<T>) {
            BeginObject();
            ForEachField(value, [this](std::string_view name, const auto& field) { Member(name, field); });
            // Tested ahead of the unsigned case, because std::is_unsigned_v<bool> holds and true
            // would come out as 1.
            EndObject();
        } else if constexpr (std::is_same_v<T, bool>) {
            Raw(value ? "true" : "false");
        } else if constexpr (std::is_enum_v<T>) {
            // DataNode::ReadEnum() takes this number in the save dialect, so renumbering
            // enumerators changes what text already written means.
            Value(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_unsigned_v<T>) {
            WritePlain(static_cast<std::uint64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            // Widening to one of two 64-bit types picks the overload; a plain int would be
            // ambiguous between the WritePlain() versions.
            WritePlain(static_cast<std::int64_t>(value));
        } else if constexpr (requires { WritePlain(value); }) {
            // Text has to be caught here, or the last branch would write a std::string as an array
            // of characters.
            WritePlain(value);
        } else if constexpr (OptionalLike<T>) {
            value ? Value(*value) : Raw("null");
        } else if constexpr (MapLike<T>) {
            WriteMap(value);
        } else {
            BeginArray();
            for (const auto& item : value)
                Value(item);
            EndArray();
        }
    }

    const std::string& Text() const { return _text; }

private:
    void Open(char bracket);
    void Separate();
    void WritePlain(std::int64_t value);
    void WritePlain(std::uint64_t value);
    void WritePlain(float value);
    void WritePlain(double value);
    void WritePlain(std::string_view text);
    void WritePlain(Cell cell);

    template <class Map>
    void WriteMap(const Map& map) {
        if constexpr (std::is_same_v<typename Map::key_type, std::string>) {
            BeginObject();
            for (const auto& [key, value] : map)
                Member(key, value);
            EndObject();
        } else {
            // Such keys may not be JSON strings, so a map from 3 to 5 becomes
            // [{"key":3,"value":5}], the entries that DataNode::ReadMap() expects.
            BeginArray();
            for (const auto& [key, value] : map) {
                BeginObject();
                Member("key", key);
                Member("value", value);
                EndObject();
            }
            EndArray();
        }
    }

    std::string _text;
};

template <class T>
std::string ToJson(const T& value) {
    JsonWriter writer;
    writer.Value(value);
    return writer.Text();
}

} // namespace velmora
