// The typed variables that the tasks of one behaviour tree share.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

class DataNode;
class SceneObject;

using BlackboardValue = std::variant<bool, std::int64_t, float, std::string, Vec2, Handle<SceneObject>>;

class Blackboard {
public:
    // Declares a variable, or gives it another value of the type it was declared with; a new type throws.
    void Set(const std::string& key, BlackboardValue value);
    // Text, not the bool that a bare pointer would otherwise turn into.
    void Set(const std::string& key, const char* text) { Set(key, BlackboardValue(std::string(text))); }
    bool Has(std::string_view key) const { return _values.contains(key); }
    // Throws when the key is missing or holds another type.
    template <class T>
    const T& Get(std::string_view key) const {
        const BlackboardValue& value = Find(key);
        if (const T* typed = std::get_if<T>(&value))
            return *typed;
        throw std::logic_error("The blackboard's '" + std::string(key) + "' holds another type");
    }
    const BlackboardValue& Find(std::string_view key) const;

    // {"Chips": {"Type": "int", "Value": 10}, "Target": {"Type": "object"}}.
    void Read(const DataNode& node);

private:
    std::map<std::string, BlackboardValue, std::less<>> _values;
};

} // namespace velmora
