// The contract of everything that the save store keeps, and the JSON that it is kept in.
#pragma once

#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/data/json_writer.hpp"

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
