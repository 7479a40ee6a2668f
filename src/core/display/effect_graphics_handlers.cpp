#include "core/display/effect_graphics_handlers.hpp"

#include "core/display/graphics_manager.hpp"
#include "core/framework/services_above.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/async_wait_helper.hpp"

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
    co_await AsyncWaitHelper::WaitUntil(+[] { return Provided<IRebootPanelStatus>::Find() != nullptr; });
    IRebootPanelStatus& reboot = *Provided<IRebootPanelStatus>::Find();
    _isRebootPanelOpen = reboot.IsPanelActive();
    Listen(reboot.OnPanelActivationChanged, [this](bool isOpen) { OnRebootPanelActivationChanged(isOpen); });
    // A change of state may bring or take away the Mucko machine; it leaves the panel's flag alone, since entering
    // the reboot opens the skill tree before the change is announced.
    if (StateManager* states = StateManager::TryInstance())
        Listen(states->OnStateChanged, [this](IVelmState&) {
            if (const GraphicsManager* manager = GraphicsManager::TryInstance())
                Apply(manager->GraphicsData().IsJackpotEffectsOn);
        });
    Apply(manager.GraphicsData().IsJackpotEffectsOn);
}

void JackpotEffectGraphicsHandler::OnRebootPanelActivationChanged(bool isOpen) {
    _isRebootPanelOpen = isOpen;
    if (const GraphicsManager* manager = GraphicsManager::TryInstance())
        Apply(manager->GraphicsData().IsJackpotEffectsOn);
    else if (isOpen)
        OnDeactive();
}

void JackpotEffectGraphicsHandler::Apply(bool isOn) {
    // The skill tree and the Mucko machine cover the floor: a jackpot there, out of sight, must not wash them out. The
    // option switched on while one is open waits for it to close; switched off, it takes effect at once.
    const StateManager* states = StateManager::TryInstance();
    const bool covered = _isRebootPanelOpen || (states && states->IsCurrentState<MuckoMachineState>());
    (isOn && !covered ? OnActive : OnDeactive)();
}

} // namespace velmora
