// The optional markers on a catalogue entry, looked up by type.
#pragma once

#include "engine/base/names.hpp"
#include "engine/data/data_node.hpp"

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace velmora {

// In data: {"SomeTrait": {its fields}, "MarkerTrait": {}}.
template <class... Traits>
class TraitSet {
public:
    // T has to be one of Traits, exactly once, or std::get does not compile. The pointer leads
    // into this set and is null when the data lacked the trait.
    template <class T>
    const T* Get() const {
        const auto& trait = std::get<std::optional<T>>(_traits);
        return trait ? &*trait : nullptr;
    }

    void Read(const DataNode& node) {
        for (const auto& member : node.Members())
            member.second.Require((ReadIfNamed<Traits>(member.first, member.second) || ...), "is not a known trait");
    }

private:
    template <class T>
    bool ReadIfNamed(std::string_view name, const DataNode& node) {
        // Data names a trait without its namespace: velmora::UpgradeDependencyTrait is matched as
        // UpgradeDependencyTrait. A name with no colon stays whole, because npos + 1 wraps to 0.
        if (name != TypeName<T>().substr(TypeName<T>().rfind(':') + 1))
            return false;
        [[maybe_unused]] T& trait = std::get<std::optional<T>>(_traits).emplace();
        if constexpr (!std::is_empty_v<T>)
            node.ReadInto(trait);
        return true;
    }

    std::tuple<std::optional<Traits>...> _traits;
};

} // namespace velmora
