/*
 * Stores the variables and guards their types: Set lets a variable change its value but not its
 * type, while Read fills the board from data and replaces an entry whole, type included.
 */
#include "engine/behaviour/blackboard.hpp"

#include "engine/data/data_node.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

void Blackboard::Set(const std::string& key, BlackboardValue value) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        _values.emplace(key, std::move(value));
        return;
    }
    // Compares the position of the held alternative, with no conversion: a float variable has
    // index 2 and a std::int64_t value index 1, so storing a whole number in it throws.
    if (found->second.index() != value.index())
        throw std::logic_error("The blackboard's '" + key + "' holds another type");
    found->second = std::move(value);
}

const BlackboardValue& Blackboard::Find(std::string_view key) const {
    const auto found = _values.find(key);
    if (found == _values.end())
        throw std::logic_error("The blackboard has no '" + std::string(key) + "'");
    return found->second;
}

void Blackboard::Read(const DataNode& node) {
    for (const auto& [key, entry] : node.Members()) {
        entry.Require(entry.IsObject(), "expected an object");
        // Fails on the stray field's own node, so that the error's path ends in its name.
        for (const auto& [field, _] : entry.Members())
            if (field != "Type" && field != "Value")
                entry[field].Fail("is not a field of a blackboard variable");
        const std::string type = entry.Get<std::string>("Type");
        const std::optional<DataNode> value = entry.Find("Value");
        BlackboardValue read;
        if (type == "bool")
            read = value ? value->As<bool>() : false;
        else if (type == "int")
            read = value ? value->As<std::int64_t>() : std::int64_t{0};
        else if (type == "float")
            read = value ? value->As<float>() : 0.f;
        else if (type == "string")
            read = value ? value->As<std::string>() : std::string();
        else if (type == "Vec2")
            read = value ? value->As<Vec2>() : Vec2{};
        else if (type == "object") {
            // Even a null "Value" is refused here, as Find returns a node for it.
            if (value)
                value->Fail("an object handle starts empty");
            read = Handle<SceneObject>();
        } else
            entry["Type"].Fail("'" + type + "' is not bool, int, float, string, Vec2 or object");
        // Entries are stored one at a time, so when a later one fails, those before it stay on the
        // board.
        _values.insert_or_assign(key, std::move(read));
    }
}

} // namespace velmora
