/*
 * Backs the save helpers with position rounding and with the logging of bad saved values. How
 * loudly unreadable JSON is reported depends on whether the save store is restoring an entity at
 * that moment.
 */
#include "core/save/data_entity.hpp"

#include "core/save/local_data_service.hpp"
#include "core/utility/vlog.hpp"

namespace velmora {

SerializableVector3::SerializableVector3(Vec2 position, bool alsoRound) : X(position.x), Y(position.y) {
    // 1.234 becomes 123.4, then 123, then 1.23. In the default rounding mode ties go to the even
    // neighbour, so 0.125 gives 0.12. Z stays 0.
    if (alsoRound)
        for (float* component : {&X, &Y})
            *component = std::nearbyint(*component * 100.f) / 100.f;
}

void SaveUtilities::WarnUnknownChoice(std::string_view field, std::string_view saved, std::string_view used) {
    VLog::LogWarning(fmt::format("The saved {} {} is not one that the game has, so {} is used", field, saved, used));
}

void SaveUtilities::ReportUnreadable(std::string_view json, std::string_view problem) {
    const std::string message = fmt::format("Failed to deserialize data {}: {}", json, problem);
    // TryInstance, so that JSON can also be read while no locator exists; the failure is then an
    // error.
    if (const ServiceLocator* locator = ServiceLocator::TryInstance())
        if (auto* store = locator->GetService<LocalDataService>(); store && store->NoteUnreadableRecord()) {
            // A damaged save, not a fault of the game: the store keeps the file and the player is told.
            VLog::LogWarning(message);
            return;
        }
    VLog::LogError(message);
}

} // namespace velmora
