// Runs the Mucko machine, the big slot machine that the player operates with Poop: its lines, bets and spin cycle.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "progression/mucko/mucko_machine_data.hpp"

namespace velmora {

struct MuckoRngDatabase;
struct MuckoSlotSymbol;
class MuckoSpinCycle;

class MuckoMachineManager : public ManagerSingleton<MuckoMachineManager>,
                            public IAsyncInitializable,
                            public IDataEntity,
                            public IResettableEntity {
public:
    explicit MuckoMachineManager(SceneObject& object);
    ~MuckoMachineManager() override;

    Task<> Initialize() override;
    void ActivateMuckoMachine();
    void DeactivateMuckoMachine();

    const MuckoMachineData& CurrentData() const { return _data; }
    bool IsLineUnlocked(SlotReelType line) const { return _data.IsLineUnlocked(line); }
    // These change only the record; the machine shows it when it is next opened.
    void UnlockUpperLine() { _data.IsUpperLineLocked = false; }
    void UnlockMiddleLine() { _data.IsMiddleLineExtended = true; }
    void UnlockLowerLine() { _data.IsLowerLineLocked = false; }
    void SetMachineUnlocked() { _data.IsMachineUnlocked = true; }

    int GetBetPrice(MuckoMachineBetType bet) const;
    int GetSpinPrice() const { return GetBetPrice(_data.SelectedBetType); }
    // Ignored while the reels turn.
    void SetSelectedBetType(MuckoMachineBetType bet);
    std::vector<const MuckoSlotSymbol*> GetAvailableSymbols() const;
    const MuckoRngDatabase& Database() const;

    // The spin button has taken the stake by the time it calls this.
    void StartSpin();
    void StopSpin();
    // Continue: pays the win and returns to the idle machine.
    void SkipRewardsSequence();
    void ShowInsufficientFundsFeedback();
    MuckoSpinCycle& SpinCycle() const;

    VelmEntityData GetEntityData() const override { return {"MuckoMachineManager"}; }
    std::string GetDataGroup() const override { return "MkData"; }
    std::string GetPayloadKey() const override { return "MkData"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;
    void ResetEntity() override;

    void OnPause(bool paused) override;
    void OnFocus(bool focused) override { OnPause(!focused); }
    void OnQuit() override { OnPause(true); }

    // The matched cells of all paying lines together.
    Event<int> OnMatchAppeared;
    Event<> OnActivated;
    Event<> OnDeactivated;

private:
    struct Parts;

    void CheckForUnlocks();
    void RefreshPayoutInfoPanel();
    void RefreshBetsHub();

    MuckoMachineData _data;
    std::unique_ptr<Parts> _parts;
};

} // namespace velmora
