// The contract of everything that the save store keeps, and the JSON that it is kept in.
#pragma once

#include "engine/base/ordered_map.hpp"
#include "engine/base/text.hpp"
#include "engine/data/data_node.hpp"
#include "engine/data/json_writer.hpp"
#include "engine/math/vector.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace velmora {

struct VelmEntityData {
    std::string StableID;
    int DatabaseID = 0;
};

class IDataEntity {
public:
    virtual ~IDataEntity() = default;

    virtual VelmEntityData GetEntityData() const = 0;
    // The save file's name without ".json".
    virtual std::string GetDataGroup() const = 0;
    virtual std::string GetPayloadKey() const = 0;
    // JSON, or empty text when there is nothing to save.
    virtual std::string CapturePayload() = 0;
    // Empty text means that there is no saved state.
    virtual void RestoreStateFromJson(std::string_view jsonPayload) = 0;
    virtual bool IsDirty() const { return true; }
    virtual bool SyncToCloud() const { return true; }
};

struct SerializableVector3 {
    float X = 0.f;
    float Y = 0.f;
    float Z = 0.f;
    VELMORA_RECORD(X, Y, Z)

    SerializableVector3() = default;
    // Rounding keeps two decimals.
    SerializableVector3(Vec2 position, bool alsoRound);

    Vec2 ToVec2() const { return {X, Y}; }
};

namespace SaveUtilities {

// Logs the failure, and has the save store keep the file that is being restored from. Within a restore it is a
// warning, since the store then keeps the file and the player is told; anywhere else it is an error.
void ReportUnreadable(std::string_view json, std::string_view problem);

// Logs that a restored value named nothing in the table that it picks from.
void WarnUnknownChoice(std::string_view field, std::string_view saved, std::string_view used);

// A restored value that picks from one of the game's tables (a bet, a difficulty, a floor...) and names nothing in it,
// from a damaged file or an entry that the game no longer has: the fallback stands in for it. It is a warning, as the
// game plays on soundly, and the file is not kept aside, as the rest of it was read. True when it was replaced.
template <class T>
bool ReplaceUnknownChoice(T& value, bool known, T fallback, std::string_view field) {
    if (known)
        return false;
    const auto text = [](const T& each) {
        if constexpr (std::is_enum_v<T>)
            return std::to_string(static_cast<long long>(each));
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return "\"" + std::string(std::string_view(each)) + "\"";
        else
            return std::to_string(each);
    };
    WarnUnknownChoice(field, text(value), text(fallback));
    value = std::move(fallback);
    return true;
}

template <class T>
std::string SerializeObject(const T& data) {
    return ToJson(data);
}

template <class T>
std::optional<T> DeserializeObject(std::string_view json) {
    try {
        return DataNode::Parse(json).As<std::optional<T>>();
    } catch (const DataError& error) {
        ReportUnreadable(json, error.what());
        return std::nullopt;
    }
}

} // namespace SaveUtilities

namespace VelmJsonUtility {

template <class T>
std::string SerializeToJson(const T& record) {
    return SaveUtilities::SerializeObject(record);
}

template <class T>
std::string SerializeToJson(const std::optional<T>& record) {
    return record ? SerializeToJson(*record) : std::string();
}

// Blank, null and unreadable text all give the default.
template <class T>
T DeserializeFromJson(std::string_view json, T defaultValue = {}) {
    if (IsBlank(json))
        return defaultValue;
    return SaveUtilities::DeserializeObject<T>(json).value_or(std::move(defaultValue));
}

} // namespace VelmJsonUtility
} // namespace velmora
