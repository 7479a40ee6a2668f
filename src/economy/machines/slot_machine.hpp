// One slot machine on the floor: it spins, shows the outcome and pays it.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "core/sorting/sorting_order_manager.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/data/record.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

namespace velmora {

struct SlotMachineConfig;
class SortingGroup;
class SpriteRenderer;

// The part of a machine that the cursor reaches, from its foot: the cabinet's face.
inline constexpr Rect kMachinePressArea{{-1.1f, 0.1f}, {1.1f, 2.9f}};

// data/cursor_remodel.json: how a machine is picked up and carried.
struct MachineMoveSettings {
    // Seconds of press before the ring starts to fill, and that the fill takes.
    float RequiredDelay = 0.2f;
    float RequiredHoldTime = 1.f;
    // World units from the pointer down to the carried machine's foot.
    float FingerSnapYOffset = -1.3f;
    // A carried machine grows to CarriedScale, lands squashed to LandingScale and eases back, by ScaleSpeed a second.
    float CarriedScale = 1.1f;
    float LandingScale = 0.9f;
    float ScaleSpeed = 1.5f;
    VELMORA_RECORD(RequiredDelay, RequiredHoldTime, FingerSnapYOffset, CarriedScale, LandingScale, ScaleSpeed)
};

// Read and checked once a run; a bad file throws DataError naming its field.
const MachineMoveSettings& LoadMachineMoveSettings();

class SlotMachine : public Component, public IInteractable, public IVelmDisposable, public IDynamicSorting {
public:
    SlotMachine(SceneObject& object, const SlotMachineConfig& config);

    void Init(int machineId, Cell tilePos);
    // Back to idle, without boosters. A spin under way is dropped.
    void ResetBehavior();
    // Leaves the floor for good: frees the tile and the item's count, and destroys the object.
    void Dispose() override;

    const SlotMachineConfig& Config() const { return _config; }
    int GetMachineBaseID() const { return _machineBaseID; }
    Cell TilePos() const { return _tilePos; }
    SlotMachineMode CurrentMode() const { return _currentMode; }
    SlotOutcomeType RecentOutcome() const { return _currentOutcomeType; }
    bool IsSpinning() const { return _isSpinning; }
    bool IsDisposed() const { return _disposed; }
    bool IsHoverToPlayEnabled() const { return _hoverToPlayEnabled; }
    float SpeedMultiplier() const { return _speedMultiplier; }
    const OutcomeChanceIncreasers& LocalChanceIncreasers() const { return _localChanceIncreasers; }
    // Where a gambler stands to play, and where coins leave the machine.
    Vec2 GamblerStandPoint() const;
    Vec2 CoinSpawnPoint() const;

    // Does nothing while the machine spins or is carried; otherwise counts the spin and, after the spin time, draws.
    void StartSpin(const OutcomeChanceIncreasers* increasers, bool isFromPlayer);
    // Pays the outcome once the reels have shown it. The outcome's animation calls it as it ends. While a lesson is
    // open the spin stays unfinished, its reels on what they landed on, and is paid once the lesson has closed.
    void EndSpin();

    // Weight that an aura lends to an outcome, and takes back.
    void AddOutcomeChanceIncreaser(SlotOutcomeType outcome, float amount);
    void RemoveOutcomeChanceIncreaser(SlotOutcomeType outcome, float amount);
    // The machine's own boosters with the caller's added on top; neither map changes.
    OutcomeChanceIncreasers CombineIncreasers(const OutcomeChanceIncreasers* extra) const;

    // Scales the reels and the outcome animations.
    void SetSpeedBoosterActive(float speedMultiplier);
    void SetFrenzyBoosterActive(bool active);
    void SetDoubleBetBoosterActive(bool active);

    // Kinds up to the Remodelling level's order move, and only while the machine stands in its default mode.
    bool CanReModel() const;
    // 0 to 1 while a press is held on the machine.
    float HoldFill() const { return _holdFill; }
    Cell TemporaryTilePosition() const { return _temporaryTilePosition; }
    // The drop marker, shown while the machine is carried.
    const SpriteRenderer* DropMarker() const { return _ghostRenderer.Get(); }

    void Update() override;

    void OnHoverEnter() override;
    // Starts the hold that picks the machine up.
    void OnClickStarted() override;
    // Drops a carried machine; otherwise it is the click that spins.
    void OnClickReleased() override;
    bool IsInteractable() const override { return _currentMode == SlotMachineMode::Default; }
    bool CursorShouldChange() const override { return true; }
    bool EffectedByHoverRadiusExtension() const override { return true; }

    void UpdateSortingOrder(int order) override;
    Vec2 GetPosition() const override { return Position(); }

    // Carries Nothing when the spin ended while the floor was not running.
    Event<SlotOutcomeType> OnSpinEnded;
    Event<SlotMachineMode> OnMachineStateChanged;
    Event<> OnEnterRemodellingMode;
    Event<> OnExitRemodellingMode;

    // What the look listens to.
    Event<> OnSpawned;
    Event<> OnClicked;
    Event<> OnBaseSpinStarted;
    // ResetBehavior: whatever the reels were doing, they stand still now.
    Event<> OnResetBehavior;
    // Right after the draw; the look shows the outcome and calls EndSpin when it is done.
    Event<SlotOutcomeType> OnSpinFor;
    // When the outcome is paid.
    Event<SlotOutcomeType> OnResult;
    Event<SlotOutcomeType> OnBoosterActivate;
    Event<SlotOutcomeType> OnBoosterDeactivate;
    Event<bool> OnSpeedBooster;
    Event<bool> OnDoubleBetBooster;
    Event<bool> OnFrenzyBooster;

private:
    Task<> Spin(OutcomeChanceIncreasers increasers);
    float DrawSpinDuration() const;
    void PayOutcome();
    void RefreshHoverPermission();
    void ClearLocalBoosters();
    void SetMachineMode(SlotMachineMode mode);
    void EnterRemodellingMode();
    void ExitRemodellingMode();
    void OnCursorMoved(Vec2 worldPoint);
    void ResolveRemodellingTilePosition();
    void SetTilePosition(Cell cell);
    // A carried machine's base stops no coins; once it stands again, the coins find it where it landed.
    void SetCoinBarrier(bool standing);
    void StopHold();
    // Drag and pinch move no camera while the ring fills or the machine is carried.
    void BlockGestures(bool block);
    void SetFill(float amount);
    // What carrying holds of the cursor and the camera, handed back on a drop or when the machine goes.
    void ReleaseCarry();

    const SlotMachineConfig& _config;
    int _machineBaseID = 0;
    Cell _tilePos;
    SlotMachineMode _currentMode = SlotMachineMode::Default;
    SlotOutcomeType _currentOutcomeType = SlotOutcomeType::Nothing;
    OutcomeChanceIncreasers _localChanceIncreasers;
    Job _spin;
    Subscription _upgrades;
    Subscription _pointerMoves;
    Handle<SpriteRenderer> _ghostRenderer;
    const MachineMoveSettings& _move;
    Cell _temporaryTilePosition;
    float _holdTime = 0.f;
    float _holdFill = 0.f;
    float _liftScale = 1.f;
    bool _isHolding = false;
    bool _isCarried = false;
    bool _gesturesBlocked = false;
    bool _isSpinning = false;
    bool _awaitsLessonEnd = false;
    bool _hoverToPlayEnabled = false;
    bool _disposed = false;
    bool _sorted = false;
    float _speedMultiplier = 1.f;
};

class Assets;

// "CherryMachine" to "DragonMachine", from the catalogue.
void RegisterSlotMachineTemplates(Assets& assets);

} // namespace velmora
