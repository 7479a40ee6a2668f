// A place in a JSON document that reads into C++ values and names itself when it is wrong.
#pragma once

#include "engine/base/names.hpp"
#include "engine/data/record.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

// "data/items.json: Items[2].Price: expected a number".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DataDialect {
    // Written by hand: enumerators go by name, any map is an object, and an unknown member of a record is a typo.
    Content,
    // Written by the game: enumerators are integers, only text keys make an object, and unknown members are ignored.
    Save,
};

class DataNode {
public:
    // Throws DataError on bad JSON and on nesting deep enough to endanger the stack.
    static DataNode Parse(std::string_view text, std::string source = {}, DataDialect dialect = DataDialect::Save);

    static bool IsValid(std::string_view text);

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;

    bool Has(std::string_view key) const;
    std::optional<DataNode> Find(std::string_view key) const;
    // These three throw when the member is missing or the node is of another kind.
    DataNode operator[](std::string_view key) const;
    std::vector<DataNode> Items() const;
    std::vector<std::pair<std::string, DataNode>> Members() const;

    // T: bool, number, enum, string, Vec2 ([x, y]), Rect ([x0, y0, x1, y1]), Color ("#rrggbb"), Cell, a record, a type
    // with Read(const DataNode&), or a vector, array, set, optional or map of those. Absent fields keep their defaults.
    template <class T>
    T As() const {
        T value{};
        ReadInto(value);
        return value;
    }

    template <class T>
    T Get(std::string_view key) const {
        return (*this)[key].As<T>();
    }

    template <class T>
    T Get(std::string_view key, T fallback) const {
        if (const auto member = Find(key))
            member->ReadInto(fallback);
        return fallback;
    }

    template <class T>
    void ReadInto(T& value) const;

    [[noreturn]] void Fail(std::string_view problem) const;
    void Require(bool condition, std::string_view problem) const;

    // Compact JSON.
    std::string Dump() const;

private:
    struct Document;

    DataNode(std::shared_ptr<const Document> document, const void* value);

    bool IsContent() const;
    std::int64_t ReadInteger(std::int64_t lowest, std::int64_t highest) const;
    std::uint64_t ReadUnsigned(std::uint64_t highest) const;
    void RejectUnknownMembers(std::string_view fieldNames) const;
    DataNode KeyNode(const std::string& key) const;

    void ReadPlain(bool& value) const;
    void ReadPlain(float& value) const;
    void ReadPlain(double& value) const;
    void ReadPlain(std::string& value) const;
    void ReadPlain(Vec2& value) const;
    void ReadPlain(Vec2Int& value) const;
    void ReadPlain(Cell& value) const;
    void ReadPlain(Rect& value) const;
    void ReadPlain(Color& value) const;

    template <class Enum>
    Enum ReadEnum() const;
    template <class Map>
    void ReadMap(Map& map) const;
    template <class List>
    void ReadList(List& list) const;

    std::shared_ptr<const Document> _document;
    // Opaque, so that only one source file pays for compiling the JSON library.
    const void* _value;
};

template <class T>
void DataNode::ReadInto(T& value) const {
    if constexpr (requires { value.Read(*this); }) {
        value.Read(*this);
    } else if constexpr (Record<T>) {
        if (IsNull())
            return;
        RejectUnknownMembers(T::FieldNames());
        ForEachField(value, [this](std::string_view name, auto& field) {
            if (const auto member = Find(name))
                member->ReadInto(field);
        });
        // A record checks its own rules in Validate(const DataNode&), with Require.
        if constexpr (requires { value.Validate(*this); })
            value.Validate(*this);
    } else if constexpr (requires { ReadPlain(value); }) {
        ReadPlain(value);
    } else if constexpr (std::is_enum_v<T>) {
        value = ReadEnum<T>();
    } else if constexpr (std::is_unsigned_v<T>) {
        value = static_cast<T>(ReadUnsigned(std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        value = static_cast<T>(ReadInteger(Limits::min(), std::min<std::uint64_t>(Limits::max(), INT64_MAX)));
    } else if constexpr (OptionalLike<T>) {
        IsNull() ? value.reset() : ReadInto(value.emplace());
    } else if constexpr (MapLike<T>) {
        ReadMap(value);
    } else {
        ReadList(value);
    }
}

template <class Enum>
Enum DataNode::ReadEnum() const {
    if (!IsString() && !IsContent())
        return static_cast<Enum>(As<std::underlying_type_t<Enum>>());
    const std::string name = As<std::string>();
    if (const auto value = EnumFromName<Enum>(name))
        return *value;
    Fail("'" + name + "' is not a " + std::string(TypeName<Enum>()));
}

template <class Map>
void DataNode::ReadMap(Map& map) const {
    using Key = typename Map::key_type;
    map.clear();
    if (IsNull())
        return;
    if constexpr (std::is_same_v<Key, std::string>) {
        for (const auto& [key, member] : Members())
            member.ReadInto(map[key]);
    } else if (IsContent() && IsObject()) {
        for (const auto& [key, member] : Members())
            member.ReadInto(map[member.KeyNode(key).template As<Key>()]);
    } else {
        for (const DataNode& entry : Items()) {
            entry.Require(entry.IsObject(), "expected an object");
            const Key key = entry.Get("key", Key{});
            entry.Require(!map.contains(key), "repeats a key");
            auto& value = map[key];
            if (const auto member = entry.Find("value"))
                member->ReadInto(value);
        }
    }
}

template <class List>
void DataNode::ReadList(List& list) const {
    const std::vector<DataNode> items = IsNull() ? std::vector<DataNode>() : Items();
    if constexpr (requires { list.clear(); }) {
        list.clear();
        for (const DataNode& item : items)
            list.insert(list.end(), item.As<typename List::value_type>());
    } else {
        Require(items.size() == list.size(), "expected " + std::to_string(list.size()) + " items");
        for (std::size_t index = 0; index < items.size(); ++index)
            items[index].ReadInto(list[index]);
    }
}

} // namespace velmora
