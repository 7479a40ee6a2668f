// The one way to play a haptic preset: it obeys the player's preference, and gives every button click a tick.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class HapticsManager : public ManagerSingleton<HapticsManager> {
public:
    // Listens to every click of the UI from now on.
    explicit HapticsManager(SceneObject& object);

    // Nothing while the player has switched haptic feedback off.
    void PlayPreset(HapticPreset preset);
    void OnPointerClickEvent() { PlayPreset(_uiButtonClickHaptic); }

private:
    HapticPreset _uiButtonClickHaptic = HapticPreset::Selection;
};

} // namespace velmora
