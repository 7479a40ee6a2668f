/*
 * Holds one record of look options and raises an event when a setter writes one that others
 * follow. A restore goes through the same setters, so loaded values reach listeners by the same
 * route as later changes. The ready flag rises only after the save service has taken this entity
 * in.
 */
#include "core/display/graphics_manager.hpp"

#include "core/display/display_defaults.hpp"
#include "core/save/local_data_service.hpp"
#include "engine/assets/assets.hpp"

namespace velmora {

GraphicsManager::GraphicsManager(SceneObject& object)
    : ManagerSingleton(object), _defaultGraphicsData(LoadData<DisplayDefaults>("display").Graphics) {}

Task<> GraphicsManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    // Set after the await, so the effect handlers polling IsInitialized() do not read the options
    // before InsertEntity has finished.
    _isInitialized = true;
}

void GraphicsManager::SetCrtEffectActiveness(bool isActive) {
    if (_graphicsData.IsCrtOn == isActive)
        return;
    _graphicsData.IsCrtOn = isActive;
    OnCrtActivenessChanged(isActive);
}

void GraphicsManager::SetJackpotEffectActiveness(bool isActive) {
    if (_graphicsData.IsJackpotEffectsOn == isActive)
        return;
    _graphicsData.IsJackpotEffectsOn = isActive;
    OnJackpotEffectActivenessChanged(isActive);
}

void GraphicsManager::SetFontScalingActiveness(bool isActive) {
    _graphicsData.IsFontScalingOn = isActive;
    OnFontScalingActivenessChanged(isActive);
}

void GraphicsManager::SetVisualCursorActiveness(bool isActive) {
    _graphicsData.IsVisualCursorOn = isActive;
    OnVisualCursorActivenessChanged(isActive);
}

void GraphicsManager::RestoreStateFromJson(std::string_view jsonPayload) {
    const velmora::GraphicsData restored = VelmJsonUtility::DeserializeFromJson(jsonPayload, _defaultGraphicsData);
    // A restored value equal to the current one raises no event here: with IsCrtOn already true,
    // restoring true is silent, which is why the handlers also read the option once after
    // subscribing.
    SetJackpotEffectActiveness(restored.IsJackpotEffectsOn);
    SetCrtEffectActiveness(restored.IsCrtOn);
    _graphicsData.IsCoinCollectFeedbackOn = restored.IsCoinCollectFeedbackOn;
    SetFontScalingActiveness(restored.IsFontScalingOn);
    SetVisualCursorActiveness(restored.IsVisualCursorOn);
    _graphicsData.IsMuckoMachineMotionOn = restored.IsMuckoMachineMotionOn;
}

} // namespace velmora
