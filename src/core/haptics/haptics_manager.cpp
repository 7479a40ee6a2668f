#include "core/haptics/haptics_manager.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {

HapticsManager::HapticsManager(SceneObject& object) : ManagerSingleton(object) {
    Listen(Ui::Current().OnControlClicked, [this] { OnPointerClickEvent(); });
}

void HapticsManager::PlayPreset(HapticPreset preset) {
    if (CursorBehavior::Instance().Preferences().HapticFeedbackEnabled)
        Haptics::Current().Play(preset);
}

} // namespace velmora
