// Runs the Mucko machine, the big slot machine that the player operates with Poop: its lines, bets and spin cycle.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "engine/base/event.hpp"
#include "engine/base/owner.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "progression/mucko/mucko_machine_data.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct MuckoRngDatabase;
struct MuckoSlotSymbol;
struct MuckoSpinResult;
struct MuckoResolvedSpin;
class MuckoMachineSlot;
class MuckoSlotLock;

// What the machine is doing inside the open machine.
enum class MuckoSpinPhase { Idle, Spinning, Stopping, PresentingWin };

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
    bool IsActivated() const { return _activated; }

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
    // Once for each spin; the reels then stop column by column.
    void StopSpin();
    // Continue: pays the win, once, and returns to the idle machine.
    void SkipRewardsSequence();
    void ShowInsufficientFundsFeedback();

    MuckoSpinPhase Phase() const { return _phase; }
    bool IsMachineSpinning() const { return _phase == MuckoSpinPhase::Spinning || _phase == MuckoSpinPhase::Stopping; }
    // The result of the spin whose reels were stopped last; null from a spin's start until its stop.
    const MuckoSpinResult* LastSpinResult() const;
    // The bet that the running or last spin was staked at; it decides what that spin pays.
    MuckoMachineBetType StakedBet() const { return _stakedBet; }
    // A win that the player has not collected yet.
    bool HasUnpaidWin() const;
    int GetSpinCount() const { return _spinCount; }
    int GetWinCount() const { return _winCount; }
    // Row by row, left to right; empty until Initialize.
    const std::vector<MuckoMachineSlot*>& Slots() const { return _slots; }
    const std::vector<MuckoSlotLock*>& Locks() const { return _locks; }
    MuckoMachineSlot* Slot(SlotPosition cell) const;

    VelmEntityData GetEntityData() const override { return {"MuckoMachineManager"}; }
    std::string GetDataGroup() const override { return "MkData"; }
    std::string GetPayloadKey() const override { return "MkData"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;
    void ResetEntity() override;

    // A win left waiting when the game goes away is paid before it saves.
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override { OnPause(!focused); }
    void OnQuit() override { OnPause(true); }

    // The matched cells of all paying lines together.
    Event<int> OnMatchAppeared;
    Event<> OnActivated;
    Event<> OnDeactivated;
    // The spin's steps, for sound, motion and scripts.
    Event<> OnSpinStarted;
    Event<> OnSpinStopped;
    Event<int> OnReelStopped;
    Event<> OnLastReelDelayedForExcitement;
    Event<> OnNoPayout;
    Event<> OnRewardPhaseStarted;
    Event<> OnRewardPhaseEnded;
    Event<> OnInsufficientFunds;

private:
    struct Parts;

    void BuildMachine();
    void CheckForUnlocks();
    void RefreshPayoutInfoPanel();
    // The table's texts for the selected bet, in the current language; shows neither table.
    void UpdatePayoutRows();
    void RefreshBetsHub();
    void RandomizeSlots();
    void HandlePopupOpened();
    void ReturnToScreen();

    Task<> RunSpinStart();
    Task<> RunStop();
    Task<> StopColumns();
    Task<> CheckForLastReelExcitement(int column);
    void StartResultPresentation();
    Task<> ShowClaimButtonLater();
    Task<> RunHighlightLoop();
    void StopHighlightLoop();
    void ResetAllMatchIndicators();
    Task<> HandleRewards();
    void ShowRewardPanel();
    void CancelRewardsPhase();
    // Pays the last result once, whatever asks first: Continue, or the game going away.
    void SettleWin();
    // Counts the last result's full-grid wins once, when its prizes start to fall or, should payment come first,
    // then.
    void CountFullGridJackpots();
    void PlayFeedback(std::string_view sound);

    MuckoMachineData _data;
    std::unique_ptr<Parts> _parts;
    std::vector<MuckoMachineSlot*> _slots;
    std::vector<MuckoSlotLock*> _locks;
    bool _activated = false;
    bool _registeredToPopupEvents = false;
    MuckoSpinPhase _phase = MuckoSpinPhase::Idle;
    MuckoMachineBetType _stakedBet = MuckoMachineBetType::BetOption_1;
    bool _hasLastResult = false;
    bool _settled = true;
    bool _jackpotsCounted = true;
    int _spinCount = 0;
    int _winCount = 0;
    Job _spinJob;
    Job _highlightJob;
    Job _rewardsJob;
    Job _claimJob;
    Subscription _popupOpened;
    Subscription _noPopupLeft;
    Subscription _beforeSave;
    Subscription _localeChanged;
};

} // namespace velmora
