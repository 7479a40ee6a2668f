/*
 * Sends presets and UI clicks through one check of the player's haptic preference.
 */
#include "core/haptics/haptics_manager.hpp"

#include "core/framework/services_above.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {

HapticsManager::HapticsManager(SceneObject& object) : ManagerSingleton(object) {
    Listen(Ui::Current().OnControlClicked, [this] { OnPointerClickEvent(); });
}

void HapticsManager::PlayPreset(HapticPreset preset) {
    // Looked up on each call, since the cursor can come and go; without one nothing plays.
    if (const IGameCursor* cursor = Provided<IGameCursor>::Find(); cursor && cursor->IsHapticFeedbackEnabled())
        Haptics::Current().Play(preset);
}

} // namespace velmora
