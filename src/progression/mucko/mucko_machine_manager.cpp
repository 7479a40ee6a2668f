/*
 * Runs the slot machine: it builds the cabinet and panel, leads each spin through its phases,
 * presents and pays wins, and supplies the saved record. StartSpin resolves the whole result at
 * once; RunSpinStart, StopSpin and RunStop then bring it to the reels. Separate jobs present a
 * win, while the payment calls are made in SettleWin, where _settled lets a spin pay once, whether
 * Continue, a new spin, a pause or a save comes first. _stakedBet fixes the prizes when the spin
 * starts, and _phase decides whether a stop or a Continue is accepted.
 */
#include "progression/mucko/mucko_machine_manager.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/sound/audio_event.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/engine.hpp"
#include "engine/math/curve.hpp"
#include "engine/math/random.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/ui/build.hpp"
#include "floor/ground/tile_manager.hpp"
#include "progression/mucko/mucko_database.hpp"
#include "progression/mucko/mucko_reels.hpp"
#include "progression/mucko/mucko_rng_resolver.hpp"
#include "progression/mucko/panel/mucko_machine_panel.hpp"
#include "progression/mucko/rewards/mucko_reward_spawner.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

using PriceTable = std::vector<int>;

constexpr int kCabinetCanvasOrder = 40;

// Entry i is the price of the bet with enum value i, so a list longer than the four bets is
// refused. A shorter one passes, and GetBetPrice answers 0 for the bets beyond its end.
PriceTable ReadPrices(const DataNode& machine, std::string_view field) {
    const DataNode node = machine[field];
    auto prices = node.As<PriceTable>();
    node.Require(prices.size() <= kMuckoBets.size(), fmt::format("has more than {} bets", kMuckoBets.size()));
    for (int price : prices)
        node.Require(price >= 0, "a price is below 0");
    return prices;
}

// The spin's pauses, in seconds of game time.
struct MuckoTimings {
    // The initial values here are also the fallbacks: Read passes each one to Get along with the
    // field's name.
    float SymbolFillDelay = 0.3f;
    float SlotDelayBetweenStopsMin = 0.1f;
    float SlotDelayBetweenStopsMax = 0.3f;
    Curve SlotStopDelayCurve;
    float PayoutsStartDelay = 0.3f;
    float LastReelAppearDelayForExcitement = 0.3f;
    float ClaimButtonAppearDelay = 0.2f;
    float PayoutLineRevealGap = 0.3f;
    float PayoutLineDisplayDuration = 1.f;
    float RewardsSpawnStartDelay = 0.3f;
    float DelayBetweenEachRewardSpawn = 0.05f;

    static MuckoTimings Read(const DataNode& machine) {
        MuckoTimings timings;
        const auto read = [&machine](std::string_view field, float& value) {
            value = machine.Get<float>(field, value);
            // NaN fails the comparison and infinity fails isfinite; an endless pause would leave
            // the spin hanging.
            machine[field].Require(value >= 0.f && std::isfinite(value), "must be 0 or more");
        };
        read("SymbolFillDelay", timings.SymbolFillDelay);
        read("SlotDelayBetweenStopsMin", timings.SlotDelayBetweenStopsMin);
        read("SlotDelayBetweenStopsMax", timings.SlotDelayBetweenStopsMax);
        read("PayoutsStartDelay", timings.PayoutsStartDelay);
        read("LastReelAppearDelayForExcitement", timings.LastReelAppearDelayForExcitement);
        read("ClaimButtonAppearDelay", timings.ClaimButtonAppearDelay);
        read("PayoutLineRevealGap", timings.PayoutLineRevealGap);
        read("PayoutLineDisplayDuration", timings.PayoutLineDisplayDuration);
        read("RewardsSpawnStartDelay", timings.RewardsSpawnStartDelay);
        read("DelayBetweenEachRewardSpawn", timings.DelayBetweenEachRewardSpawn);
        // StopColumns blends from the minimum to the maximum, so the two have to be in order.
        machine["SlotDelayBetweenStopsMax"].Require(timings.SlotDelayBetweenStopsMax >=
                                                        timings.SlotDelayBetweenStopsMin,
                                                    "is below 'SlotDelayBetweenStopsMin'");
        if (const auto curve = machine.Find("SlotStopDelayCurve"))
            timings.SlotStopDelayCurve = curve->As<Curve>();
        return timings;
    }
};

// What only the eye sees draws from the cosmetic generator, so that a seed plays the same game with or without it.
const MuckoSlotSymbol* ElementOrNull(const std::vector<const MuckoSlotSymbol*>& symbols) {
    // The upper bound is used as exclusive, so the size itself is never an index. An empty list
    // gives null.
    return symbols.empty() ? nullptr
                           : symbols[static_cast<std::size_t>(Random::Cosmetic().Range(0, std::ssize(symbols)))];
}

// Goes from the last element down and swaps each with a random one at or before its place, so
// every order is equally likely. The index is signed so that an empty list starts at -1 and skips
// the loop.
void Shuffle(std::vector<const MuckoSlotSymbol*>& symbols) {
    for (int index = static_cast<int>(symbols.size()) - 1; index > 0; --index)
        std::swap(symbols[static_cast<std::size_t>(index)],
                  symbols[static_cast<std::size_t>(Random::Cosmetic().Range(0, index + 1))]);
}

// Its own stream of the game's seed: a seed gives the same spins, and spinning leaves the shared draws alone.
std::uint64_t ResolverSeed() {
    // XOR with a constant maps different game seeds to different resolver seeds.
    return Engine::Current().Options().Seed ^ 0x6d75636b6f5f7265ull;
}

} // namespace

// The order of the members matters. Database is built before Resolver, which takes it in its
// initializer, and it is destroyed after Resolved, whose grid holds pointers to its symbols.
struct MuckoMachineManager::Parts {
    MuckoRngDatabase Database = MuckoRngDatabase::LoadFromAssets();
    // Base; middle extended; and the upper, then the lower line opened as well.
    std::array<PriceTable, 4> Prices;
    MuckoTimings Timings;
    // Its own generator, seeded from the game's, so that a seed gives the same spins.
    MuckoRngResolver Resolver{Database, ResolverSeed()};
    // Empty until the first spin. It is filled when the reels start, well before the player may
    // see it, so outside readers go through LastSpinResult.
    std::optional<MuckoResolvedSpin> Resolved;
    // What the handles refer to may be gone, so each use asks Get and tests for null.
    Handle<ui::Canvas> Canvas;
    Handle<SceneObject> Cabinet;
    Handle<MuckoMachinePanelView> PanelView;
    std::unique_ptr<MuckoMachinePanelPresenter> Panel;
    Tween Shake;
    // Set by RunSpinStart when the result is on the reels; until then StopSpin does nothing.
    bool SymbolsPlaced = false;
};

MuckoMachineManager::MuckoMachineManager(SceneObject& object)
    : ManagerSingleton(object), _parts(std::make_unique<Parts>()) {
    const DataNode machine = Assets::Current().ReadJson("data/mucko/machine.json");
    // The order must match the table numbers that GetBetPrice works out: 0 base, 1 middle
    // extended, 2 upper open, 3 lower open.
    _parts->Prices = {ReadPrices(machine, "BaseBetOptions"), ReadPrices(machine, "FirstExtendedBetOptions"),
                      ReadPrices(machine, "SecondExtendedBetOptions"), ReadPrices(machine, "FullyExtendedBetOptions")};
    _parts->Timings = MuckoTimings::Read(machine);
}

// Defined here, where Parts is complete, because the unique_ptr has to be able to delete it.
MuckoMachineManager::~MuckoMachineManager() = default;

// Builds the cabinet first, since the later steps work on its slots and panel, and ends with the
// machine closed until ActivateMuckoMachine is called.
Task<> MuckoMachineManager::Initialize() {
    BuildMachine();
    RandomizeSlots();
    // No record yet: the table shows the first bet's prizes until the machine opens.
    RefreshPayoutInfoPanel();
    co_await Service<LocalDataService>().InsertEntity(*this);
    DataResetManager::Instance().Register(*this);
    // The saved record holds no trace of a running spin, so a win still open is paid before the
    // save goes on.
    _beforeSave = Service<LocalDataService>().OnBeforeBackgroundSave.Subscribe([this] { SettleWin(); });
    DeactivateMuckoMachine();
}

void MuckoMachineManager::BuildMachine() {
    // A second call would add another cabinet over the first, so it stops here.
    if (_parts->Cabinet)
        return;
    MuckoMachinePanelView& view = MuckoMachinePanelView::Build(Object());
    _parts->PanelView = view;
    _parts->Panel =
        std::make_unique<MuckoMachinePanelPresenter>(std::make_shared<Model<MuckoMachinePanelData>>(), view);
    // The cabinet has a canvas of its own between the panel's backdrop and its controls, on the panel's spot for it.
    SceneObject& canvasObject = Object().AddChild("MuckoMachineCanvas");
    ui::Canvas& canvas = canvasObject.Add<ui::Canvas>(kCabinetCanvasOrder);
    _parts->Canvas = canvas;
    // Anchors, pivot, position and size are all copied, so that the cabinet lies exactly on the
    // place the panel keeps for it.
    const ui::Box& spot = view.MachineArea();
    ui::Box& area = ui::AddBox(canvas, "MachineArea");
    area.SetAnchors(spot.AnchorMin(), spot.AnchorMax()).SetPivot(spot.Pivot()).SetPosition(spot.PositionOffset());
    area.SetSize(spot.Size());
    MuckoCabinet cabinet = BuildMuckoCabinet(area);
    _parts->Cabinet = cabinet.Root;
    _slots = std::move(cabinet.Slots);
    _locks = std::move(cabinet.Locks);
}

// Only gives the reels something to show before the first spin; it has no part in any result. With
// no symbol available the slots are given nulls.
void MuckoMachineManager::RandomizeSlots() {
    const std::vector<const MuckoSlotSymbol*> available = GetAvailableSymbols();
    for (MuckoMachineSlot* slot : _slots)
        slot->SetSymbols(ElementOrNull(available), ElementOrNull(available), ElementOrNull(available));
}

// Gives null for a cell off the grid and also before the cabinet is built, when the list does not
// have its 15 slots yet.
MuckoMachineSlot* MuckoMachineManager::Slot(SlotPosition cell) const {
    if (!cell.IsOnGrid() || _slots.size() != kSlotPositions.size())
        return nullptr;
    // Relies on the slots being stored row by row: cell (2, 3) is number 2 * 5 + 3 = 13.
    return _slots[static_cast<std::size_t>(cell.Row * kMuckoColumns + cell.Column)];
}

void MuckoMachineManager::ActivateMuckoMachine() {
    _activated = true;
    if (ui::Canvas* canvas = _parts->Canvas.Get())
        canvas->Object().SetActive(true);
    if (MuckoMachinePanelView* view = _parts->PanelView.Get())
        view->Show();
    // Unlock sequences are started and marked as shown here, so this belongs to opening the
    // machine, when the player can see them.
    CheckForUnlocks();
    RefreshPayoutInfoPanel();
    // A spin left running when the machine was last closed keeps its own buttons.
    if (_phase == MuckoSpinPhase::Idle)
        if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
            panel->ShowMainButtonsHub();
    RefreshBetsHub();
    if (PopupManager* popups = PopupManager::TryInstance())
        _popupOpened = popups->OnPopupOpened.Subscribe([this](PopupBaseBehaviour&) { HandlePopupOpened(); });
    // The payout texts are made whole from the tables, so they are made again in a new language; a win's rows stay.
    _localeChanged = StringTables::Current().OnLocaleChanged.Subscribe([this] { UpdatePayoutRows(); });
    if (CursorBehavior* cursor = CursorBehavior::TryInstance())
        cursor->SwitchCursorState(CursorState::OnUI);
    // Both counts start again at each opening; the lasting totals are kept by StatsManager.
    _spinCount = 0;
    _winCount = 0;
    OnActivated();
}

// Hides the machine and drops its subscriptions, but cancels no job and leaves _phase alone. That
// is why opening it again brings back the main buttons only when the phase is Idle.
void MuckoMachineManager::DeactivateMuckoMachine() {
    _activated = false;
    _registeredToPopupEvents = false;
    _noPopupLeft.Reset();
    _popupOpened.Reset();
    _localeChanged.Reset();
    if (ui::Canvas* canvas = _parts->Canvas.Get())
        canvas->Object().SetActive(false);
    if (MuckoMachinePanelView* view = _parts->PanelView.Get())
        view->Hide();
    OnDeactivated();
}

void MuckoMachineManager::HandlePopupOpened() {
    // Popups can open on top of one another. The flag makes sure that only the first one
    // subscribes, until ReturnToScreen clears it.
    if (std::exchange(_registeredToPopupEvents, true))
        return;
    _noPopupLeft = PopupManager::Instance().OnNoActivePopupRemaining.Subscribe([this] { ReturnToScreen(); });
}

void MuckoMachineManager::ReturnToScreen() {
    _registeredToPopupEvents = false;
    _noPopupLeft.Reset();
}

// Brings locks and slots in line with the record. An open line whose sequence has not been shown
// plays it now; one already shown goes straight to unlocked.
void MuckoMachineManager::CheckForUnlocks() {
    // Each line is listed once although it can have several locks, so that they are all handled
    // together below.
    std::vector<SlotReelType> lines;
    for (const MuckoSlotLock* lock : _locks)
        if (std::find(lines.begin(), lines.end(), lock->GetReelType()) == lines.end())
            lines.push_back(lock->GetReelType());
    for (const SlotReelType line : lines) {
        const bool open = _data.IsLineUnlocked(line);
        bool& shown = _data.UnlockSequenceShown(line);
        for (MuckoSlotLock* lock : _locks) {
            if (lock->GetReelType() != line)
                continue;
            if (!open)
                lock->SetReelLockStatus(ReelLockStatus::Locked);
            else if (shown)
                lock->SetReelLockStatus(ReelLockStatus::Unlocked);
            else
                lock->ShowUnlockSequence();
        }
        // Set after all locks of the line have been handled. Set inside the loop, it would let the
        // first lock play its sequence and make the others skip theirs. The reference leads into
        // _data, so the mark is saved with the record.
        if (open)
            shown = true;
    }
    for (MuckoMachineSlot* slot : _slots) {
        const SlotPosition cell = slot->Cell();
        const auto row = static_cast<SlotReelType>(cell.Row);
        // Lock status and closed state differ in the middle row. On a new record, cell (1, 2) gets
        // the lock status of a line that is not extended, yet it is open and takes part in spins.
        slot->SetLockStatus(row == SlotReelType::Middle ? !_data.IsMiddleLineExtended : !_data.IsLineUnlocked(row));
        slot->SetClosed(!_data.IsCellOpen(cell));
    }
}

void MuckoMachineManager::RefreshPayoutInfoPanel() {
    UpdatePayoutRows();
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->ShowPayoutInfoPanel();
}

void MuckoMachineManager::UpdatePayoutRows() {
    if (!_parts->Panel)
        return;
    std::vector<const MuckoSlotSymbol*> symbols;
    for (const MuckoSlotSymbol& symbol : _parts->Database.Symbols)
        symbols.push_back(&symbol);
    // Commonest first, and those that can land ahead of those still locked.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const MuckoSlotSymbol* a, const MuckoSlotSymbol* b) { return a->Weight < b->Weight; });
    // A win waiting to be collected is paid at the bet it was staked at, whatever is picked meanwhile: until then the
    // table shows those prizes.
    const MuckoMachineBetType bet = HasUnpaidWin() ? _stakedBet : _data.SelectedBetType;
    std::vector<PayoutInfoRowData> rows;
    for (const MuckoSlotSymbol* symbol : symbols) {
        PayoutInfoRowData row{symbol->Texture, !symbol->ArePrerequisitesMet(), {}};
        // The key is the tier's minimum count. Of two tiers with the same minimum the later text
        // stays, which agrees with the tier that GetPayout picks.
        for (const MuckoPayoutTier& tier : symbol->PayoutTiers)
            row.PayoutInfoByMatchCount[tier.MinMatchCount] = tier.GetPayoutDescription(bet);
        rows.push_back(std::move(row));
    }
    // The stable form keeps the sorted order inside both groups.
    std::stable_partition(rows.begin(), rows.end(), [](const PayoutInfoRowData& row) { return !row.IsLocked; });
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->UpdatePayoutsPanel(std::move(rows));
}

void MuckoMachineManager::RefreshBetsHub() {
    if (!_parts->Panel)
        return;
    BetOptionHubData bets;
    for (MuckoMachineBetType bet : kMuckoBets)
        bets.BetOptions.push_back({bet, bet == _data.SelectedBetType, GetBetPrice(bet)});
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->UpdateBets(std::move(bets));
}

// The open lines choose the table and the bet chooses the entry. With the upper line open and the
// lower one locked, BetOption_3 costs entry 2 of SecondExtendedBetOptions.
int MuckoMachineManager::GetBetPrice(MuckoMachineBetType bet) const {
    // The lower line opens last, so its table holds whatever the other lines are.
    const std::size_t table = !_data.IsLowerLineLocked     ? 3
                              : !_data.IsUpperLineLocked   ? 2
                              : _data.IsMiddleLineExtended ? 1
                                                           : 0;
    const PriceTable& prices = _parts->Prices[table];
    const auto index = static_cast<std::size_t>(bet);
    return index < prices.size() ? prices[index] : 0;
}

// Ignored while the machine is spinning. A pick made while a win is on show is accepted, but it
// does not touch that win, which is paid at _stakedBet.
void MuckoMachineManager::SetSelectedBetType(MuckoMachineBetType bet) {
    if (IsMachineSpinning())
        return;
    _data.SelectedBetType = bet;
    RefreshBetsHub();
    RefreshPayoutInfoPanel();
}

std::vector<const MuckoSlotSymbol*> MuckoMachineManager::GetAvailableSymbols() const {
    std::vector<const MuckoSlotSymbol*> symbols;
    for (const MuckoSlotSymbol& symbol : _parts->Database.Symbols)
        if (symbol.ArePrerequisitesMet())
            symbols.push_back(&symbol);
    // Tokens buy floor designs and gambler skins; once nothing is left to buy they stop landing.
    const GamblerManager& gamblers = GamblerManager::Instance();
    // Equal counts mean that every purchasable skin is unlocked. Both conditions are needed, since
    // tokens still have a use while either kind is left.
    if (TileManager::Instance().IsAllMapsUnlocked() &&
        std::ssize(gamblers.GetPurchasableGamblerSkins()) == gamblers.GetUnlockedGamblerSkinCount()) {
        const auto cosmetic = std::find_if(symbols.begin(), symbols.end(),
                                           [](const MuckoSlotSymbol* symbol) { return symbol->Name == "Cosmetic"; });
        // The symbol may be missing from the list already, because its own prerequisites are not
        // met or the content has none of that name.
        if (cosmetic != symbols.end())
            symbols.erase(cosmetic);
    }
    return symbols;
}

const MuckoRngDatabase& MuckoMachineManager::Database() const {
    return _parts->Database;
}

// Gives null from the start of a spin until StopSpin, so that nobody learns the result while the
// reels still turn. Code that dereferences it without a test must run after _hasLastResult is set.
const MuckoSpinResult* MuckoMachineManager::LastSpinResult() const {
    return _hasLastResult && _parts->Resolved ? &_parts->Resolved->SpinResult : nullptr;
}

// Can be true while the reels still turn, because the result is known from the start of the spin.
bool MuckoMachineManager::HasUnpaidWin() const {
    return !_settled && _parts->Resolved && _parts->Resolved->SpinResult.HasWin();
}

void MuckoMachineManager::PlayFeedback(std::string_view sound) {
    PlaySound(sound);
}

// --- The spin --------------------------------------------------------------------------------------------------

void MuckoMachineManager::StartSpin() {
    if (IsMachineSpinning())
        return;
    // A win still on show is collected before its reels turn again.
    SettleWin();
    // The old presentation reads from Resolved, so its jobs have to end before the new result
    // replaces it.
    CancelRewardsPhase();
    StopHighlightLoop();
    _claimJob.Cancel();
    _phase = MuckoSpinPhase::Spinning;
    ++_spinCount;
    // Taken after SettleWin, which still needs the old stake for the last win. From here on a
    // change of the selected bet no longer affects this spin.
    _stakedBet = _data.SelectedBetType;
    // Makes the new spin payable; SettleWin sets the flag again when it pays.
    _settled = false;
    _jackpotsCounted = false;
    _hasLastResult = false;
    _parts->SymbolsPlaced = false;
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->HideAllButtons();
    StatsManager::Instance().IncrementMuckoMachineTotalSpinCount(1);
    // Settles the outcome before a reel turns. When the player presses stop has no influence on
    // it.
    _parts->Resolved = _parts->Resolver.Resolve(GetAvailableSymbols(), _data);
    const bool motion = GraphicsManager::Instance().GraphicsData().IsMuckoMachineMotionOn;
    _parts->Shake.Kill();
    if (SceneObject* cabinet = _parts->Cabinet.Get()) {
        // A shake stopped halfway could leave the cabinet tilted, so its rotation is put back to
        // zero.
        cabinet->SetLocalRotation(0.f);
        if (motion)
            _parts->Shake = tween::PunchScale(*cabinet, {0.02f, -0.025f}, 0.3f);
    }
    PlayFeedback(MuckoReelLook::Current().StartSound);
    // Only the open cells turn: a closed column or line has nothing to show.
    for (MuckoMachineSlot* slot : _slots)
        if (_data.IsCellOpen(slot->Cell()))
            slot->StartSpinning();
    OnSpinStarted();
    // Kept in _spinJob so that ResetEntity can cancel it; StopSpin later puts the stopping job in
    // its place.
    _spinJob = Start(RunSpinStart());
}

Task<> MuckoMachineManager::RunSpinStart() {
    co_await AsyncWaitHelper::WaitForSeconds(_parts->Timings.SymbolFillDelay);
    const MuckoSymbolGrid& grid = _parts->Resolved->SymbolMatrix;
    for (MuckoMachineSlot* slot : _slots) {
        const SlotPosition cell = slot->Cell();
        if (!_data.IsCellOpen(cell))
            continue;
        // Without a symbol this slot keeps what it had, and the others are still filled.
        const MuckoSlotSymbol* main = grid[cell];
        if (!main) {
            VLog::LogWarning(
                fmt::format("[MuckoMachine] No symbol resolved for slot [{},{}] — skipping.", cell.Row, cell.Column));
            continue;
        }
        // Decoration above and below, each other than the symbol itself and, where there are enough, each other.
        std::vector<const MuckoSlotSymbol*> candidates;
        // Taken from the whole database, so a symbol that is still locked may appear as decoration
        // although it cannot land.
        for (const MuckoSlotSymbol& symbol : _parts->Database.Symbols)
            if (&symbol != main)
                candidates.push_back(&symbol);
        // Happens only when the database has a single symbol, which then fills all three places.
        if (candidates.empty())
            candidates = _parts->Database.AllSymbols();
        Shuffle(candidates);
        const MuckoSlotSymbol* upper = ElementOrNull(candidates);
        const MuckoSlotSymbol* lower = ElementOrNull(candidates);
        // With two or more candidates one of them must differ from upper, so find_if always
        // succeeds and its result can be dereferenced. The draw made for lower remains in use only
        // when there is a single candidate.
        if (candidates.size() >= 2)
            lower = *std::find_if(candidates.begin(), candidates.end(),
                                  [upper](const MuckoSlotSymbol* symbol) { return symbol != upper; });
        slot->SetSymbols(upper, main, lower);
    }
    _parts->SymbolsPlaced = true;
    // The reels turn until the player stops them.
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->ShowStopSpinButton();
}

void MuckoMachineManager::StopSpin() {
    // Once for each spin, and only when the result is on the reels.
    if (_phase != MuckoSpinPhase::Spinning || !_parts->SymbolsPlaced)
        return;
    _phase = MuckoSpinPhase::Stopping;
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->HideAllButtons();
    // Has to be set before the job starts, because StopColumns dereferences LastSpinResult.
    _hasLastResult = true;
    _spinJob = Start(RunStop());
}

// Stops the reels, then passes on to the presentation. An exception on the way is logged and ends
// in a Continue button, so that the machine does not stay stuck in the Stopping phase.
Task<> MuckoMachineManager::RunStop() {
    bool failed = false;
    try {
        co_await StopColumns();
        co_await AsyncWaitHelper::WaitForSeconds(_parts->Timings.PayoutsStartDelay);
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error while stopping the spin: {}", error.what()));
        failed = true;
    }
    const bool win = LastSpinResult() && LastSpinResult()->HasWin();
    // A failure enters PresentingWin even when the spin was lost, because SkipRewardsSequence
    // accepts Continue only in that phase. The same press then settles a win that was never
    // presented.
    _phase = win || failed ? MuckoSpinPhase::PresentingWin : MuckoSpinPhase::Idle;
    OnSpinStopped();
    if (failed) {
        // The player can go on all the same.
        if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
            panel->ShowContinueButton();
        co_return;
    }
    StartResultPresentation();
    if (win) {
        ++_winCount;
        StatsManager::Instance().IncrementMuckoWinCount(1);
    }
}

// Stops the active columns from left to right, each after its own pause. Closed cells were never
// started, so the IsSpinning test passes over them, and a column in which nothing turned makes no
// sound.
Task<> MuckoMachineManager::StopColumns() {
    const MuckoTimings& timings = _parts->Timings;
    const std::set<SlotPosition> winning = MuckoPayoutEvaluator::GetWinningSlotPositions(*LastSpinResult());
    float offset = 0.f;
    for (int column = 0; column < kMuckoColumns; ++column) {
        if (!_data.IsColumnActive(column))
            continue;
        co_await AsyncWaitHelper::WaitForSeconds(offset);
        co_await CheckForLastReelExcitement(column);
        bool stopped = false;
        for (int row = 0; row < kMuckoRows; ++row) {
            MuckoMachineSlot* slot = Slot({row, column});
            if (!slot || !slot->IsSpinning())
                continue;
            slot->StopSpinning();
            stopped = true;
            if (winning.contains({row, column}))
                slot->PlaySymbolAppearSound();
        }
        if (stopped) {
            PlayFeedback("mucko.reel_stop");
            OnReelStopped(column);
        }
        // The curve is read at column / 5, so at 0, 0.2, 0.4, 0.6 and 0.8. The clamp keeps the
        // added pause between the minimum and the maximum, whatever the curve gives.
        const float share = Clamp01(timings.SlotStopDelayCurve.Evaluate(static_cast<float>(column) / kMuckoColumns));
        // With limits of 0.1 and 0.3 and a share of 0.5, each column adds 0.1 + 0.5 * 0.2 = 0.2.
        // The offset is carried on, so the waits before the first three columns are 0, 0.2 and 0.4
        // seconds.
        offset += timings.SlotDelayBetweenStopsMin +
                  share * (timings.SlotDelayBetweenStopsMax - timings.SlotDelayBetweenStopsMin);
    }
}

// Holds back the last column when all cells before it show the same symbol. This needs the full
// grid, so with any line still closed, or for columns 0 to 3, it returns at once.
Task<> MuckoMachineManager::CheckForLastReelExcitement(int column) {
    if (!_data.AreAllLinesUnlocked() || column != kMuckoColumns - 1)
        co_return;
    const MuckoSlotSymbol* shared = nullptr;
    for (MuckoMachineSlot* slot : _slots) {
        if (slot->Cell().Column >= column || slot->IsLocked())
            continue;
        // The first slot sets the symbol that the others are compared with. One without a symbol
        // ends the check, as does the first that differs.
        if (!shared)
            shared = slot->CurrentSymbol();
        if (!shared || slot->CurrentSymbol() != shared)
            co_return;
    }
    if (!shared)
        co_return;
    OnLastReelDelayedForExcitement();
    PlayFeedback("mucko.booster");
    if (SceneObject* cabinet = _parts->Cabinet.Get())
        _parts->Shake = tween::Shake(*cabinet, {6.f, 3.f}, _parts->Timings.LastReelAppearDelayForExcitement);
    // As long as the shake, so the column stops when the cabinet comes to rest.
    co_await AsyncWaitHelper::WaitForSeconds(_parts->Timings.LastReelAppearDelayForExcitement);
}

void MuckoMachineManager::StartResultPresentation() {
    StopHighlightLoop();
    const MuckoSpinResult& result = *LastSpinResult();
    if (!result.HasWin()) {
        // A loss has nothing to pay, so it is closed at once and later calls of SettleWin return
        // early.
        _settled = true;
        PlayFeedback("mucko.lose");
        OnNoPayout();
        if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
            panel->ShowMainButtonsHub();
        return;
    }
    const int total = result.TotalMatchCount();
    PlayFeedback(total >= 10 ? "mucko.big_win" : "mucko.win");
    if (std::any_of(result.TopPayouts.begin(), result.TopPayouts.end(),
                    [](const MuckoLineResult& line) { return line.WinningSymbol && line.WinningSymbol->IsRare(); }))
        PlayFeedback("mucko.symbol_rare");
    OnMatchAppeared(total);
    // Lights, prizes and the Continue button run side by side as separate jobs, so every way out
    // has to cancel all three.
    _highlightJob = Start(RunHighlightLoop());
    _rewardsJob = Start(HandleRewards());
    _claimJob = Start(ShowClaimButtonLater());
}

// With the default times the button appears after 0.2 seconds and the prizes begin after 0.3, so
// Continue can be pressed before a single prize has fallen.
Task<> MuckoMachineManager::ShowClaimButtonLater() {
    co_await AsyncWaitHelper::WaitForSeconds(_parts->Timings.ClaimButtonAppearDelay);
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->ShowContinueButton();
}

// Runs until it is cancelled. It needs at least one entry in TopPayouts, because the count is used
// as a divisor and entry 0 is read in the first round.
Task<> MuckoMachineManager::RunHighlightLoop() {
    const MuckoSpinResult& result = *LastSpinResult();
    std::string tiers;
    for (const MuckoLineResult& line : result.TopPayouts)
        tiers += fmt::format("{}{}x{}", tiers.empty() ? "" : ", ", line.WinningSymbol ? line.WinningSymbol->Name : "",
                             line.MatchCount);
    VLog::Log(fmt::format("[MuckoMachine] Spin result: {} winning combination(s), total payout: {}",
                          result.TopPayouts.size(), tiers));
    const std::size_t count = result.TopPayouts.size();
    // One line stays lit; several take turns, each after a dark gap.
    for (std::size_t index = 0;; index = (index + 1) % count) {
        ResetAllMatchIndicators();
        // With a single line the index stays 0 and the count is 1, so there is no dark gap and the
        // line does not blink.
        if (index >= 1 || count >= 2)
            co_await Delay(_parts->Timings.PayoutLineRevealGap);
        for (const SlotPosition& cell : result.TopPayouts[index].WinningPositions)
            if (MuckoMachineSlot* slot = Slot(cell); slot && _data.IsCellOpen(cell))
                slot->SetMatchIndicator(true);
        // The floor of one sixtieth of a second makes each round wait, even when the configured
        // duration is 0; a single line has no other pause in the loop.
        co_await Delay(std::max(_parts->Timings.PayoutLineDisplayDuration, 1.f / 60.f));
    }
}

void MuckoMachineManager::StopHighlightLoop() {
    // Cancelled before the indicators are cleared, so that the loop cannot light a line again
    // afterwards.
    _highlightJob.Cancel();
    _highlightJob = {};
    ResetAllMatchIndicators();
}

void MuckoMachineManager::ResetAllMatchIndicators() {
    for (MuckoMachineSlot* slot : _slots)
        slot->SetMatchIndicator(false);
}

void MuckoMachineManager::ShowRewardPanel() {
    std::vector<RewardPanelInfoData> rows;
    for (const MuckoLineResult& line : LastSpinResult()->TopPayouts) {
        const MuckoSlotSymbol& symbol = *line.WinningSymbol;
        // The symbol is shown as an inline sprite when it has an InTextName, else by its name, as
        // in "X5" followed by that name.
        const std::string lineText = symbol.InTextName.empty()
                                         ? fmt::format("X{} {}", line.MatchCount, symbol.Name)
                                         : fmt::format("X{} <sprite name={}>", line.MatchCount, symbol.InTextName);
        // The prizes of the bet that was staked, which is what Continue pays.
        rows.push_back({line.Payout ? std::string(line.Payout->RepresentationIcon) : std::string(),
                        line.Payout ? line.Payout->GetPayoutDescription(_stakedBet) : std::string(), lineText});
    }
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->UpdateRewardsPanel(std::move(rows));
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->ShowRewardPanel();
}

// Shows the prizes one after another, awaiting each spawn before the next. The payment calls are
// not made here, so cancelling this job halfway costs the player nothing.
Task<> MuckoMachineManager::HandleRewards() {
    // The pointer stays good across the waits because StartSpin cancels this job before it
    // replaces the result.
    const MuckoSpinResult* result = LastSpinResult();
    if (!result || !result->HasWin())
        co_return;
    ShowRewardPanel();
    OnRewardPhaseStarted();
    co_await Delay(_parts->Timings.RewardsSpawnStartDelay);
    CountFullGridJackpots();
    for (const MuckoLineResult& line : result->TopPayouts) {
        if (!line.Payout)
            continue;
        for (const MuckoPayoutTrait& trait : line.Payout->GetPayouts(_stakedBet)) {
            // The view is asked for again on each turn, since it may have gone during the waits.
            if (MuckoMachinePanelView* view = _parts->PanelView.Get())
                co_await view->RewardSpawner().HandleRewardSpawns(trait);
            co_await Delay(_parts->Timings.DelayBetweenEachRewardSpawn);
        }
    }
}

void MuckoMachineManager::CancelRewardsPhase() {
    _rewardsJob.Cancel();
    _rewardsJob = {};
}

void MuckoMachineManager::SettleWin() {
    // The flag is set before anything is paid, so a further call, even one made during the
    // payments, returns here.
    if (std::exchange(_settled, true) || !_parts->Resolved)
        return;
    // A Continue pressed before the prizes start to fall still pays a full grid: the count must not be lost.
    CountFullGridJackpots();
    const MuckoSpinResult& result = _parts->Resolved->SpinResult;
    for (const MuckoLineResult& line : result.TopPayouts) {
        // Content gives every symbol that can win a tier for its count; one without pays nothing.
        if (!line.Payout)
            continue;
        // Uses the bet that was staked, not the one selected now.
        for (const MuckoPayoutTrait& trait : line.Payout->GetPayouts(_stakedBet))
            trait.TryToMakePayment();
    }
}

// Called both when the prizes start to fall and when the win is paid; the flag lets whichever
// comes first do the counting. Only a line that matches all 3 * 5 = 15 cells counts.
void MuckoMachineManager::CountFullGridJackpots() {
    if (std::exchange(_jackpotsCounted, true) || !_parts->Resolved)
        return;
    for (const MuckoLineResult& line : _parts->Resolved->SpinResult.TopPayouts)
        if (line.MatchCount >= kMuckoRows * kMuckoColumns && line.WinningSymbol)
            StatsManager::Instance().IncrementTotal15XJackpotForSymbol(line.WinningSymbol->Name, 1);
}

// Continue ends here: the show is cut short, the win is paid and the machine becomes idle. A
// second press finds the phase Idle and does nothing.
void MuckoMachineManager::SkipRewardsSequence() {
    if (_phase != MuckoSpinPhase::PresentingWin)
        return;
    CancelRewardsPhase();
    _claimJob.Cancel();
    // Does nothing more if a pause or a save has already paid this win.
    SettleWin();
    OnRewardPhaseEnded();
    StopHighlightLoop();
    _phase = MuckoSpinPhase::Idle;
    if (MuckoMachinePanelPresenter* panel = _parts->Panel.get())
        panel->ShowMainButtonsHub();
    // Made anew: the win is collected, so the table goes back to the picked bet and counts any machines just won.
    RefreshPayoutInfoPanel();
}

void MuckoMachineManager::ShowInsufficientFundsFeedback() {
    // The spin button sounds the refusal; the machine only shudders, and not when motion is reduced.
    const bool motion = GraphicsManager::Instance().GraphicsData().IsMuckoMachineMotionOn;
    if (SceneObject* cabinet = _parts->Cabinet.Get(); cabinet && motion) {
        // A refusal during an earlier shake replaces it, so that two tweens do not move the
        // cabinet at once.
        _parts->Shake.Kill();
        _parts->Shake = tween::Shake(*cabinet, {18.f, 0.f}, 0.35f);
    }
    OnInsufficientFunds();
}

// --- Saving ----------------------------------------------------------------------------------------------------

std::string MuckoMachineManager::CapturePayload() {
    // Only the record is saved. The phase, the resolved spin and an open win are not in it, which
    // is why SettleWin runs before a background save.
    return VelmJsonUtility::SerializeToJson(_data);
}

void MuckoMachineManager::RestoreStateFromJson(std::string_view jsonPayload) {
    // The second argument is the fallback record: a machine with its lines locked and the first
    // bet selected.
    _data = VelmJsonUtility::DeserializeFromJson<MuckoMachineData>(jsonPayload, MuckoMachineData{});
    // A bet outside the table would spin for nothing and pay nothing, under a blank table.
    SaveUtilities::ReplaceUnknownChoice(_data.SelectedBetType,
                                        std::ranges::find(kMuckoBets, _data.SelectedBetType) != kMuckoBets.end(),
                                        kMuckoBets.front(), "Mucko machine bet");
}

void MuckoMachineManager::ResetEntity() {
    // Locks the lines again and forgets which unlock sequences were shown, so they will play once
    // more.
    _data = {};
    for (MuckoSlotLock* lock : _locks)
        lock->ResetLockness();
    // The jobs end before the slots are stopped, or a running one could go on to present a spin
    // from the old game.
    _spinJob.Cancel();
    CancelRewardsPhase();
    StopHighlightLoop();
    _claimJob.Cancel();
    for (MuckoMachineSlot* slot : _slots)
        slot->StopSpinning();
    _phase = MuckoSpinPhase::Idle;
    // Resolved still holds the old spin. Marking it as settled and counted keeps a later pause or
    // save from paying it into the new game.
    _settled = true;
    _jackpotsCounted = true;
}

// The game may not come back from a pause, so an open win is paid right away, even while the reels
// turn. The presentation goes on, and Continue then finds the win settled.
void MuckoMachineManager::OnPause(bool paused) {
    if (paused)
        SettleWin();
}

} // namespace velmora
