/*
 * Runs one slot machine on the floor: its spins, its boosters and its moves to another tile.
 * StartSpin counts the spin and starts the Spin task, which waits, draws the outcome and hands it
 * to OnSpinFor; the spin stays open until EndSpin closes it and raises OnSpinEnded. A press goes
 * through OnClickStarted, Update and OnClickReleased, and ends as a click that spins or, if held
 * long enough, as a carry whose release places the machine. Init sets the id that payouts,
 * upgrades and tiles are looked up by, and Dispose undoes its registrations.
 */
#include "economy/machines/slot_machine.hpp"

#include "characters/cursor/cursor_behavior.hpp"    // a carried machine follows the cursor
#include "characters/cursor/raycast_controller.hpp" // a carried machine follows the cursor
#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/utility/vlog.hpp"
#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "economy/floor_layers.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/machine_economy.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/math/math.hpp"
#include "engine/math/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_drawable.hpp"
#include "floor/ground/tile_manager.hpp"

namespace velmora {
namespace {

// From the machine's foot, in world units.
constexpr Vec2 kGamblerStandOffset{0.f, -0.75f};
// Just in front of the machine's feet: behind them stands its base, which coins cannot enter.
constexpr Vec2 kCoinSpawnOffset{0.f, -0.2f};

CoinType PaidCoin(SlotOutcomeType outcome) {
    switch (outcome) {
    case SlotOutcomeType::PoopCoin:
        return CoinType::Poop;
    case SlotOutcomeType::MegaJackpot:
        return CoinType::RAM;
    default:
        return CoinType::Gold;
    }
}

// Loading through this wrapper makes a bad value fail in Read, before a machine uses it. The
// comparisons are written as negations so that a NaN fails them too.
struct CheckedMoveSettings {
    MachineMoveSettings Settings;

    void Read(const DataNode& node) {
        Settings = node.As<MachineMoveSettings>();
        if (!(Settings.RequiredDelay >= 0.f))
            throw DataError("data/cursor_remodel.json: RequiredDelay must not be below 0");
        // Update divides by this to get the fill of the ring, so 0 cannot be allowed, while a
        // RequiredDelay of 0 is fine.
        if (!(Settings.RequiredHoldTime > 0.f))
            throw DataError("data/cursor_remodel.json: RequiredHoldTime must be above 0");
        if (!(Settings.CarriedScale > 0.f) || !(Settings.LandingScale > 0.f))
            throw DataError("data/cursor_remodel.json: CarriedScale and LandingScale must be above 0");
        if (!(Settings.ScaleSpeed > 0.f))
            throw DataError("data/cursor_remodel.json: ScaleSpeed must be above 0");
    }
};

} // namespace

const MachineMoveSettings& LoadMachineMoveSettings() {
    return LoadData<CheckedMoveSettings>("cursor_remodel").Settings;
}

SlotMachine::SlotMachine(SceneObject& object, const SlotMachineConfig& config)
    : Component(object), _config(config), _move(LoadMachineMoveSettings()) {
    SpriteRenderer& ghost = AddSprite(object, "DropMarker", Sprite(LoadCursorSettings().Looks.DropMarker), {}, -50);
    ghost.Layer = SortingLayer::FloorDecals;
    ghost.Object().SetActive(false);
    _ghostRenderer = ghost;
}

Vec2 SlotMachine::GamblerStandPoint() const {
    return Position() + kGamblerStandOffset;
}

Vec2 SlotMachine::CoinSpawnPoint() const {
    return Position() + kCoinSpawnOffset;
}

// The id goes in before ResetBehavior, whose hover check does nothing for an id of 0. The running
// skills are applied after it, since it switches the boosters off.
void SlotMachine::Init(int machineId, Cell tilePos) {
    _machineBaseID = machineId;
    _tilePos = tilePos;
    ResetBehavior();
    if (!_sorted) {
        SortingOrderManager::Instance().TryToAddDynamicSorting(this);
        _sorted = true;
    }
    MachineEconomy& economy = MachineEconomy::Current();
    SetSpeedBoosterActive(economy.SpeedBoostMultiplier());
    SetFrenzyBoosterActive(economy.IsFrenzyActive());
    SetDoubleBetBoosterActive(economy.IsDoubleBetActive());
    _upgrades = economy.OnUpgradePurchased([this] { RefreshHoverPermission(); });
    OnSpawned();
}

void SlotMachine::ResetBehavior() {
    _isSpinning = false;
    _awaitsLessonEnd = false;
    _spin.Cancel();
    RefreshHoverPermission();
    SetSpeedBoosterActive(1.f);
    OnFrenzyBooster(false);
    OnDoubleBetBooster(false);
    ClearLocalBoosters();
    OnResetBehavior();
}

// Works once, as the flag is set before anything can call back here. A carried machine is let go
// through ReleaseCarry rather than SetMachineMode, so no tile is chosen and no remodel is counted.
void SlotMachine::Dispose() {
    if (_disposed)
        return;
    _disposed = true;
    StopHold();
    if (_isCarried)
        ReleaseCarry();
    _spin.Cancel();
    CancelTasks();
    _upgrades.Reset();
    if (SlotMachinesManager* registry = SlotMachinesManager::TryInstance())
        MachineEconomy::Current().ReleaseMachine(*registry, _machineBaseID);
    if (TileManager* tiles = TileManager::TryInstance())
        tiles->SetMachineSpawnTileOccupied(static_cast<SlotMachineType>(_machineBaseID), _tilePos, false);
    if (SortingOrderManager* sorting = SortingOrderManager::TryInstance(); sorting && _sorted)
        sorting->TryToRemoveDynamicSorting(this);
    _sorted = false;
    OnSpinEnded.Clear();
    Object().Destroy();
}

void SlotMachine::StartSpin(const OutcomeChanceIncreasers* increasers, bool isFromPlayer) {
    if (_currentMode != SlotMachineMode::Default || _isSpinning || _disposed || !IsAlive())
        return;
    try {
        // Before the draw, so that the scripted first spins see this one in the total.
        MachineEconomy::Current().CountSpin(_machineBaseID);
        if (isFromPlayer)
            if (HapticsManager* haptics = HapticsManager::TryInstance())
                haptics->PlayPreset(HapticPreset::MediumImpact);
    } catch (const std::exception& error) {
        VLog::LogError(std::string("SlotMachine: Error in StartSpin: \n") + error.what());
        return;
    }
    _isSpinning = true;
    OnBaseSpinStarted();
    // The chances are combined now and copied into the task, so a booster that starts or ends
    // during the spin does not change its draw.
    _spin = Start(Spin(CombineIncreasers(increasers)));
}

// After a successful draw the task finishes with _isSpinning still true; EndSpin clears it later.
Task<> SlotMachine::Spin(OutcomeChanceIncreasers increasers) {
    co_await Delay(DrawSpinDuration());
    try {
        _currentOutcomeType = MachineEconomy::Current().DrawOutcome(_machineBaseID, increasers);
        OnSpinFor(_currentOutcomeType);
    } catch (const std::exception& error) {
        VLog::LogError(std::string("SlotMachine: Error in StartSpin: \n") + error.what());
        // No show will come to end this spin: left spinning, the machine would stand dead until the next reboot, and
        // its gambler would wait on it for good.
        _isSpinning = false;
        OnSpinEnded(SlotOutcomeType::Nothing);
    }
}

// With a skip chance of 0.25, a draw of 0.1 gives no wait and a draw of 0.6 the full SpinDuration,
// which the difficulty then scales: 2 seconds at 0.5 make 1. The strict comparison keeps a chance
// of 0 from ever skipping.
float SlotMachine::DrawSpinDuration() const {
    const SlotMachinesManager* registry = SlotMachinesManager::TryInstance();
    const float skipChance = registry ? registry->GetSkipSpinAnimationChance(_machineBaseID) : 0.f;
    // Both ends included: a chance of 1 still waits when the draw is exactly 1.
    const float draw = Random::Range(0.f, 1.f);
    const float base = skipChance > draw ? 0.f : _config.SpinDuration;
    return base * MachineEconomy::Current().SpinDurationMultiplier();
}

OutcomeChanceIncreasers SlotMachine::CombineIncreasers(const OutcomeChanceIncreasers* extra) const {
    OutcomeChanceIncreasers combined = _localChanceIncreasers;
    if (extra)
        for (const auto& [outcome, amount] : *extra)
            combined[outcome] += amount;
    return combined;
}

// Can run twice for one spin: while a lesson is open it only notes the wait, and Update calls it
// again once the lesson has closed. _isSpinning stays true in between, so no new spin can start.
void SlotMachine::EndSpin() {
    if (!_isSpinning)
        return;
    MachineEconomy& economy = MachineEconomy::Current();
    // The lesson is over the floor for a moment only: what the reels show is paid when it closes, and until then
    // the machine, and the gambler at it, wait on the spin.
    _awaitsLessonEnd = economy.IsLessonOpen();
    if (_awaitsLessonEnd)
        return;
    const bool paid = economy.IsGameBased();
    // Cleared before the payout and OnSpinEnded, so that whoever hears of either can start the
    // next spin at once.
    _isSpinning = false;
    if (!paid) {
        OnSpinEnded(SlotOutcomeType::Nothing);
        return;
    }
    try {
        PayOutcome();
    } catch (const std::exception& error) {
        VLog::LogError(std::string("SlotMachine: Error in EndSpin: \n") + error.what());
    }
    // Even after a failure, so that a gambler waiting on the spin moves on.
    OnSpinEnded(_currentOutcomeType);
}

// The mega jackpot's amount is used twice, sprayed as coins and added to the machine's VIP tokens.
// A losing spin skips the payout but still reaches OnResult; a throw on the way skips OnResult and
// is caught in EndSpin.
void SlotMachine::PayOutcome() {
    MachineEconomy& economy = MachineEconomy::Current();
    const SlotOutcomeType outcome = _currentOutcomeType;
    if (outcome != SlotOutcomeType::Nothing) {
        const Money amount = economy.PayoutFor(_machineBaseID, outcome);
        economy.SprayCoins(PaidCoin(outcome), amount, CoinSpawnPoint(), _config.Spray);
        if (outcome == SlotOutcomeType::Jackpot) {
            SlotMachinesManager::Instance().TriggerJackpotHit(_machineBaseID);
        } else if (outcome == SlotOutcomeType::MegaJackpot) {
            SlotMachinesManager::Instance().TriggerMegaJackpotHit(_machineBaseID);
            economy.AddVipTokens(_machineBaseID, amount);
        }
    }
    OnResult(outcome);
}

void SlotMachine::AddOutcomeChanceIncreaser(SlotOutcomeType outcome, float amount) {
    _localChanceIncreasers[outcome] += amount;
    OnBoosterActivate(outcome);
}

// The booster goes off only when nothing is left: from 0.75, removing 0.25 leaves 0.5 and it stays
// on, and removing 0.5 more erases the entry. An outcome with no entry is deactivated as well.
void SlotMachine::RemoveOutcomeChanceIncreaser(SlotOutcomeType outcome, float amount) {
    float* entry = _localChanceIncreasers.Find(outcome);
    if (entry) {
        *entry -= amount;
        if (*entry > 0.f)
            return;
        _localChanceIncreasers.erase(outcome);
    }
    OnBoosterDeactivate(outcome);
}

void SlotMachine::ClearLocalBoosters() {
    // The map is emptied before the calls, so they find the boosters already gone and cannot
    // disturb the loop by changing it.
    const OutcomeChanceIncreasers cleared = std::exchange(_localChanceIncreasers, {});
    for (const auto& [outcome, amount] : cleared)
        OnBoosterDeactivate(outcome);
}

void SlotMachine::SetSpeedBoosterActive(float speedMultiplier) {
    OnSpeedBooster(speedMultiplier > 1.f);
    _speedMultiplier = speedMultiplier;
}

void SlotMachine::SetFrenzyBoosterActive(bool active) {
    OnFrenzyBooster(active);
}

void SlotMachine::SetDoubleBetBoosterActive(bool active) {
    OnDoubleBetBooster(active);
}

// Machines open to hovering in MachineOrder: level 2 covers orders 1 and 2, and order 3 needs
// level 3. Runs again after every purchase, as Init subscribes it.
void SlotMachine::RefreshHoverPermission() {
    if (_machineBaseID > 0)
        _hoverToPlayEnabled = MachineEconomy::Current().HoverToSpinLevel() >= MachineOrder(_machineBaseID);
}

void SlotMachine::OnHoverEnter() {
    if (_hoverToPlayEnabled)
        StartSpin(nullptr, true);
}

// Level 3 lets the machines up to order 3 be moved; without an upgrades manager the level is 0 and
// none can be. A running spin is no obstacle.
bool SlotMachine::CanReModel() const {
    if (_currentMode != SlotMachineMode::Default || _disposed)
        return false;
    const UpgradesManager* upgrades = UpgradesManager::TryInstance();
    const int level = upgrades ? upgrades->GetCursorUpgradeLevel(CursorUpgradeType::Remodelling) : 0;
    return level >= 1 && level <= 6 && MachineOrder(_machineBaseID) <= level;
}

void SlotMachine::OnClickStarted() {
    if (!CanReModel())
        return;
    _isHolding = true;
    _holdTime = 0.f;
    SetFill(0.f);
}

// Letting go of a carried machine places it and must not spin it as well, hence the early return.
// A press too short to lift it counts as a click, even with the ring partly filled.
void SlotMachine::OnClickReleased() {
    StopHold();
    if (_currentMode == SlotMachineMode::Remodelling) {
        SetMachineMode(SlotMachineMode::Default);
        return;
    }
    if (!_isSpinning)
        OnClicked();
    StartSpin(nullptr, true);
}

void SlotMachine::Update() {
    if (_awaitsLessonEnd && !MachineEconomy::Current().IsLessonOpen())
        EndSpin();
    if (_isHolding) {
        _holdTime += Time::Delta();
        // With a delay of 0.2 and a hold time of 0.5, the ring is empty up to 0.2 seconds, half
        // full at 0.45 and full at 0.7, when the machine is lifted.
        SetFill((_holdTime - _move.RequiredDelay) / _move.RequiredHoldTime);
        // Once the ring fills, a drag would pan the floor away under the machine that is about to follow it.
        if (_holdTime >= _move.RequiredDelay && !_gesturesBlocked)
            BlockGestures(true);
        if (_holdTime >= _move.RequiredDelay + _move.RequiredHoldTime) {
            StopHold();
            SetMachineMode(SlotMachineMode::Remodelling);
        }
    }
    const float scale = _isCarried ? _move.CarriedScale : 1.f;
    if (_liftScale != scale) {
        _liftScale = MoveTowards(_liftScale, scale, _move.ScaleSpeed * Time::Delta());
        Object().SetLocalScale(_liftScale);
    }
    if (_isCarried) {
        VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance();
        const CursorBehavior* cursor = CursorBehavior::TryInstance();
        if (camera && cursor && !camera->IsAtMaxZoom())
            camera->EdgePanTowards(cursor->ScreenPosition());
    }
}

void SlotMachine::BlockGestures(bool block) {
    _gesturesBlocked = block;
    if (VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance())
        camera->SetBlockGestureInput(block);
}

void SlotMachine::StopHold() {
    // While the machine is carried the block belongs to the carry and stays until ReleaseCarry.
    // The flag keeps a machine that never blocked the camera from lifting a block set elsewhere.
    if (_gesturesBlocked && !_isCarried)
        BlockGestures(false);
    _isHolding = false;
    _holdTime = 0.f;
    SetFill(0.f);
}

void SlotMachine::SetFill(float amount) {
    const float fill = std::clamp(amount, 0.f, 1.f);
    // An unchanged fill is not sent, so a machine that is not being held leaves the shared
    // cursor's ring alone.
    if (fill == _holdFill)
        return;
    _holdFill = fill;
    if (CursorBehavior* cursor = CursorBehavior::TryInstance())
        cursor->SetPickUpFill(fill);
}

// Leaving the old mode is finished before _currentMode changes, and entering the new one starts
// after OnMachineStateChanged.
void SlotMachine::SetMachineMode(SlotMachineMode mode) {
    if (mode == _currentMode)
        return;
    if (_currentMode == SlotMachineMode::Remodelling)
        ExitRemodellingMode();
    _currentMode = mode;
    OnMachineStateChanged(mode);
    if (mode == SlotMachineMode::Remodelling)
        EnterRemodellingMode();
}

void SlotMachine::EnterRemodellingMode() {
    CursorBehavior& cursor = CursorBehavior::Instance();
    if (RaycastController* pointer = cursor.GetRaycastController())
        _pointerMoves = pointer->OnMovedInWorld.Subscribe([this](Vec2 worldPoint) { OnCursorMoved(worldPoint); });
    SetFill(0.f);
    // Freeing its own tile lets the machine be dropped back where it stood, since the drop looks
    // for an available tile.
    TileManager::Instance().SetMachineSpawnTileOccupied(static_cast<SlotMachineType>(_machineBaseID), _tilePos, false);
    _temporaryTilePosition = _tilePos;
    _isCarried = true;
    cursor.SetCarrying(true);
    BlockGestures(true);
    // Lifted above whatever stands on the floor, and off it for the sliding coins.
    if (SortingGroup* group = Object().Get<SortingGroup>())
        group->Layer = SortingLayer::Effects;
    SetCoinBarrier(false);
    if (SpriteRenderer* ghost = _ghostRenderer.Get()) {
        ghost->Object().SetActive(true);
        ghost->Object().SetPosition(TileManager::Instance().GetWorldPos(_tilePos));
    }
    PlaySound("machine.pick_up");
    OnEnterRemodellingMode();
}

void SlotMachine::OnCursorMoved(Vec2 worldPoint) {
    TileManager& tiles = TileManager::Instance();
    Cell cell;
    // Where no spawn tile is found, the last one stays the target, and the marker stays on it
    // while the machine itself follows the pointer.
    if (tiles.TryGetAdjacentSpawnTile(worldPoint, cell))
        _temporaryTilePosition = cell;
    Object().SetPosition(worldPoint + Vec2{0.f, _move.FingerSnapYOffset});
    if (SpriteRenderer* ghost = _ghostRenderer.Get())
        ghost->Object().SetPosition(tiles.GetWorldPos(_temporaryTilePosition));
}

// Shared by a normal drop and Dispose. It leaves the tile and the coin barrier alone, which
// ExitRemodellingMode settles afterwards.
void SlotMachine::ReleaseCarry() {
    _pointerMoves.Reset();
    _isCarried = false;
    if (CursorBehavior* cursor = CursorBehavior::TryInstance())
        cursor->SetCarrying(false);
    BlockGestures(false);
    if (SortingGroup* group = Object().Get<SortingGroup>())
        group->Layer = SortingLayer::Objects;
    if (SpriteRenderer* ghost = _ghostRenderer.Get())
        ghost->Object().SetActive(false);
}

// The machine's colliders on other layers stay as they are. The coin system is told each time, as
// the obstacles its coins meet have changed.
void SlotMachine::SetCoinBarrier(bool standing) {
    for (Collider* collider : Object().GetAllInChildren<Collider>())
        if (collider->Layer() == kCoinBarrierLayer)
            collider->SetEnabled(standing);
    if (BouncyCoinJobSystem* coins = BouncyCoinJobSystem::TryInstance())
        coins->MarkGeometryDirty();
}

// The tile is settled before the barrier returns, so that the barrier goes up at the final place.
// From LandingScale, Update eases the scale back to 1. A drop on the same tile counts as a remodel
// too.
void SlotMachine::ExitRemodellingMode() {
    ReleaseCarry();
    ResolveRemodellingTilePosition();
    SetCoinBarrier(true);
    _liftScale = _move.LandingScale;
    Object().SetLocalScale(_liftScale);
    TileManager::Instance().RefreshMachineSpawnTileStatus();
    PlaySound("machine.place");
    OnExitRemodellingMode();
    if (StatsManager* stats = StatsManager::TryInstance())
        stats->IncrementTotalRemodelCount(1);
}

// A free tile is taken, a tile with another machine on it leads to a swap, and otherwise the
// machine goes back. Carried from tile A to a machine on B, it gets B and the other one gets A, so
// the old cell is saved before SetTilePosition overwrites it.
void SlotMachine::ResolveRemodellingTilePosition() {
    TileManager& tiles = TileManager::Instance();
    const Cell target = _temporaryTilePosition;
    if (tiles.IsMachineSpawnTileAvailable(target)) {
        SetTilePosition(target);
        return;
    }
    SlotMachine* other = SlotMachinesManager::Instance().GetMachineByPos(target);
    if (other && other != this) {
        const Cell previous = _tilePos;
        SetTilePosition(target);
        other->SetTilePosition(previous);
        return;
    }
    Object().SetPosition(tiles.GetWorldPos(_tilePos));
}

// Does not free the tile it leaves: the carried machine's was freed at pick-up, and in a swap the
// other's old tile is by then the carried machine's.
void SlotMachine::SetTilePosition(Cell cell) {
    _tilePos = cell;
    TileManager& tiles = TileManager::Instance();
    tiles.SetMachineSpawnTileOccupied(static_cast<SlotMachineType>(_machineBaseID), cell, true);
    Object().SetPosition(tiles.GetWorldPos(cell));
}

void SlotMachine::UpdateSortingOrder(int order) {
    if (SortingGroup* group = Object().Get<SortingGroup>())
        group->Order = order;
}

} // namespace velmora
