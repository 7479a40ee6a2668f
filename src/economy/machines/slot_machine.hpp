// One slot machine on the floor: it spins, shows the outcome and pays it.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class SlotMachineLook;
struct SlotMachineConfig;

class SlotMachine : public Component, public IInteractable, public IVelmDisposable {
public:
    SlotMachine(SceneObject& object, const SlotMachineConfig& config);

    void Init(int machineId, Cell tilePos);
    // Back to idle, without boosters. A spin under way is dropped.
    void ResetBehavior();
    void Dispose() override;

    int GetMachineBaseID() const { return _machineBaseID; }
    Cell TilePos() const { return _tilePos; }
    SlotMachineMode CurrentMode() const { return _currentMode; }
    SlotOutcomeType RecentOutcome() const { return _currentOutcomeType; }
    bool IsSpinning() const { return _isSpinning; }
    Vec2 GamblerStandPoint() const;

    // Does nothing while the machine spins or is carried.
    void StartSpin(OutcomeChanceIncreasers increasers, bool isFromPlayer);
    // Pays the outcome, once the reels have shown it.
    void EndSpin();

    // Weight that an aura lends to an outcome, and takes back.
    void AddOutcomeChanceIncreaser(SlotOutcomeType outcome, float amount);
    void RemoveOutcomeChanceIncreaser(SlotOutcomeType outcome, float amount);

    void SetSpeedBoosterActive(float speedMultiplier);
    void SetFrenzyBoosterActive(bool active);
    void SetDoubleBetBoosterActive(bool active);

    void OnHoverEnter() override;
    void OnClickStarted() override;
    void OnClickReleased() override;
    bool IsInteractable() const override { return _currentMode == SlotMachineMode::Default; }
    bool CursorShouldChange() const override { return true; }
    bool EffectedByHoverRadiusExtension() const override { return true; }

    void UpdateSortingOrder(int order);
    Vec2 GetPosition() const { return Position(); }

    // Carries Nothing when the spin ended while the floor was not running.
    Event<SlotOutcomeType> OnSpinEnded;
    Event<SlotMachineMode> OnMachineStateChanged;

private:
    Task<> Spin(OutcomeChanceIncreasers increasers);
    float DrawSpinDuration() const;
    void PayOutcome();
    void RefreshHoverPermission();

    const SlotMachineConfig& _config;
    SlotMachineLook& _look;
    int _machineBaseID = 0;
    Cell _tilePos;
    SlotMachineMode _currentMode = SlotMachineMode::Default;
    SlotOutcomeType _currentOutcomeType = SlotOutcomeType::Nothing;
    OutcomeChanceIncreasers _localChanceIncreasers;
    Job _spin;
    bool _isSpinning = false;
    bool _hoverToPlayEnabled = false;
};

class Assets;

// "CherryMachine" to "DragonMachine".
void RegisterSlotMachineTemplates(Assets& assets);

} // namespace velmora
