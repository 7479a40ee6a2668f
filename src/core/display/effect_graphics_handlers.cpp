#include "core/display/effect_graphics_handlers.hpp"

#include "core/display/graphics_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

bool GraphicsReady() {
    const GraphicsManager* manager = GraphicsManager::TryInstance();
    return manager && manager->IsInitialized();
}

} // namespace

void CrtEffectGraphicsHandler::OnCreate() {
    Start(FollowOption());
}

Task<> CrtEffectGraphicsHandler::FollowOption() {
    co_await AsyncWaitHelper::WaitUntil(&GraphicsReady);
    GraphicsManager& manager = GraphicsManager::Instance();
    Listen(manager.OnCrtActivenessChanged, [this](bool isOn) { Apply(isOn); });
    Apply(manager.GraphicsData().IsCrtOn);
}

void CrtEffectGraphicsHandler::Apply(bool isOn) {
    (isOn ? OnActivateCrtEffect : OnDeactivateCrtEffect)();
}

void JackpotEffectGraphicsHandler::OnCreate() {
    Start(FollowOption());
}

Task<> JackpotEffectGraphicsHandler::FollowOption() {
    co_await AsyncWaitHelper::WaitUntil(&GraphicsReady);
    GraphicsManager& manager = GraphicsManager::Instance();
    Listen(manager.OnJackpotEffectActivenessChanged, [this](bool isOn) { Apply(isOn); });
    Listen(RebootManager::Instance().OnPanelActivationChanged,
           [this](bool isOpen) { OnRebootPanelActivationChanged(isOpen); });
    Apply(manager.GraphicsData().IsJackpotEffectsOn);
}

void JackpotEffectGraphicsHandler::OnRebootPanelActivationChanged(bool isOpen) {
    if (isOpen)
        OnDeactive();
    else if (const GraphicsManager* manager = GraphicsManager::TryInstance())
        Apply(manager->GraphicsData().IsJackpotEffectsOn);
}

void JackpotEffectGraphicsHandler::Apply(bool isOn) {
    (isOn ? OnActive : OnDeactive)();
}

} // namespace velmora
