#include "core/display/effect_graphics_handlers.hpp"

#include "core/display/graphics_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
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
    if (StateManager* states = StateManager::TryInstance())
        Listen(states->OnStateChanged, [this](IVelmState&) { OnRebootPanelActivationChanged(false); });
    Apply(manager.GraphicsData().IsJackpotEffectsOn);
}

void JackpotEffectGraphicsHandler::OnRebootPanelActivationChanged(bool isOpen) {
    if (isOpen)
        OnDeactive();
    else if (const GraphicsManager* manager = GraphicsManager::TryInstance())
        Apply(manager->GraphicsData().IsJackpotEffectsOn);
}

void JackpotEffectGraphicsHandler::Apply(bool isOn) {
    // The Mucko machine covers the floor: a jackpot there, out of sight, must not wash its reels out.
    const StateManager* states = StateManager::TryInstance();
    const bool covered = states && states->IsCurrentState<MuckoMachineState>();
    (isOn && !covered ? OnActive : OnDeactive)();
}

} // namespace velmora
