#include "playtest/autoplay.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"
#include "engine/base/names.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "hud/story/story_manager.hpp"
#include "hud/upgrades/upgrade_button.hpp"
#include "playtest/hands.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>
#include <ostream>
#include <ranges>
#include <set>

namespace velmora::playtest {
namespace {

// With nothing bought, no node and no reboot for this long, the game is stuck.
constexpr double kStuckSeconds = 45. * 60.;
constexpr double kLongestGameSeconds = 30. * 3600.;
constexpr double kBalanceEverySeconds = 10. * 60.;
// What a gambler does between spins (walking, sitting down, sleeping) stretches each spin by about this much.
constexpr double kGamblerCycleSeconds = 2.5;
// A player taps a few coins in one go before thinking again.
constexpr int kCoinsPerSweep = 6;
constexpr int kNodeTries = 12;
constexpr int kRamChases = 12;

struct Offer {
    bool IsItem = true;
    int Id = 0;
    Money Price = 0;
    CoinType Currency = CoinType::Gold;
    // Gold a second that it adds, as well as the model can tell.
    double Gain = 0.;
    std::string Name;
    UpgradeGroupType Group = UpgradeGroupType::CherryMachine;
    int MachineKind = 0; // the machine it stands for, 0 for none
};

std::string Clock(double seconds) {
    const auto whole = static_cast<long long>(seconds);
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::string KindName(int machineId) {
    const SlotMachineConfig* config = MachineCatalog::Current().Find(machineId);
    std::string name = config ? config->Kind : fmt::format("machine {}", machineId);
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// A row of the shop's list: an item or an upgrade, not its info button.
bool IsListRow(const PressTarget& target) {
    return (target.Id.starts_with("item.") || target.Id.starts_with("upgrade.")) && !target.Id.ends_with(".info");
}

// Seconds a gambler takes for one spin of the machine, on the current difficulty, with what he does between spins.
double SpinCycleSeconds(const SlotMachineConfig& config) {
    const GameDifficultyManager* difficulty = GameDifficultyManager::TryInstance();
    return config.SpinDuration *
               (difficulty ? difficulty->GetCurrentDifficultyGroupData().ReelSpinDurationMultiplier : 1.f) +
           kGamblerCycleSeconds;
}

int MachineOfItem(int itemId) {
    for (const SlotMachineConfig& machine : MachineCatalog::Current().Machines)
        if (machine.Id == itemId)
            return machine.Id;
    return 0;
}

constexpr std::pair<int, GamblerUpgradeType> kMachineUnlocks[] = {
    {2, GamblerUpgradeType::BellSlotMachineUnlock},   {3, GamblerUpgradeType::DiamondSlotMachineUnlock},
    {5, GamblerUpgradeType::CloverSlotMachineUnlock}, {6, GamblerUpgradeType::JokerSlotMachineUnlock},
    {7, GamblerUpgradeType::WildSlotMachineUnlock},
};

std::optional<GamblerUpgradeType> UnlockFor(int machineId) {
    for (const auto& [machine, unlock] : kMachineUnlocks)
        if (machine == machineId)
            return unlock;
    return std::nullopt;
}

int MachineUnlockedBy(GamblerUpgradeType type) {
    for (const auto& [machine, unlock] : kMachineUnlocks)
        if (unlock == type)
            return machine;
    return 0;
}

class Autoplayer {
public:
    Autoplayer(GameDifficultyType mode, const Options& options, std::ostream& output)
        : _mode(mode), _rig(options), _hands(_rig), _output(output), _random(options.Seed) {}

    void Run();

private:
    // One deliberate press, or a short wait; false once the game is over.
    bool Act();
    bool ActOnFloor();
    void ActInTree();
    void ActInMucko();

    void Look();
    const PressTarget* Find(std::string_view id) const;
    bool TapIfThere(std::string_view id);
    void Tap(const PressTarget& target);
    void Pause(float least = 0.5f, float most = 1.5f);
    // The player's time: the game's own clock stands still under a lesson or the pause.
    double Now() const { return Time::RealNow(); }
    void Say(const std::string& line) { _output << "t=" << Clock(Now()) << ' ' << line << std::endl; }
    std::string Balances() const;

    // The model of the floor's income that choices are made on.
    double MachineRate(int machineId) const;
    bool GamblersPlay(int machineId) const;
    // VIP tokens a second that the floor's gamblers mine, as well as the model can tell.
    double TokenRate() const;
    double Income(const std::map<int, int>& machines, int gamblers, const std::set<int>& extraUnlocked = {}) const;
    std::map<int, int> MachineCounts() const;
    int GamblerCount() const;
    std::vector<Offer> Offers() const;
    std::optional<Offer> BestOffer(const std::vector<Offer>& offers, bool affordableOnly) const;
    Money Balance(CoinType type) const { return CurrencyManager::Instance().GetCurrencyAmount(type); }

    bool Shop(const Offer& offer);
    bool SweepCoins(bool ramOnly);
    // Drags the view towards a sleeping gambler that a press cannot reach; false when there is none.
    bool WakeSleeperOutOfView();
    bool NearProp(Vec2 point, bool gamblersToo) const;
    bool WantsReboot();
    bool GoReboot();
    bool GoEndGame();
    bool UseSkill();
    bool VisitPoopShop();
    bool SpinAMachine();
    void CloseHub();
    bool OpenHubTab(std::string_view tab);
    // The rows of the shop's list on screen, and a turn of the wheel over them; false when nothing moved.
    std::vector<Vec2> ListRows() const;
    bool ScrollList(float steps);
    void ListMiddle();
    // Which way to scroll the shop for the offer's row, or nothing when a press was made instead.
    std::optional<float> WayToRow(const Offer& offer, const PressTarget* row);

    void NoteProgress() { _lastProgress = Now(); }
    void CheckPurchases();
    void CheckMilestones();
    void Fail(const std::string& why) {
        std::string shown;
        for (const PressTarget& target : _targets)
            shown += fmt::format(" {}{}", target.Id, target.Pressable ? "" : "(covered)");
        std::string gamblers;
        std::string popups;
        if (const PopupManager* manager = PopupManager::TryInstance())
            for (const auto& popup : manager->OpenedPopupBaseBehaviourStack())
                if (popup)
                    popups += " " + RuntimeTypeName(typeid(*popup));
        if (_rig.HasQuit())
            throw std::runtime_error(why);
        if (const GamblerManager* manager = GamblerManager::TryInstance())
            for (const auto& gambler : manager->SpawnedGamblers())
                if (gambler)
                    gamblers += fmt::format(" {}", static_cast<int>(gambler->CurrentState()));
        throw std::runtime_error(why + "; gamblers:" + gamblers +
                                 fmt::format("; coins: {}", CoinsManager::Instance().CoinCount()) +
                                 "; on screen:" + shown + "; popups:" + popups +
                                 fmt::format("; clock scale {}", Time::Scale()) + "; state: " + _rig.State().Dump());
    }

    GameDifficultyType _mode;
    Rig _rig;
    Hands _hands;
    std::ostream& _output;
    RandomGenerator _random;
    std::vector<PressTarget> _targets;
    std::string _state;

    bool _chosenMode = false;
    bool _finaleSeen = false;
    bool _creditsSeen = false;
    bool _zoomedOut = false;
    double _lastProgress = 0.;
    double _lastBalances = -kBalanceEverySeconds;
    double _lastPurchase = -1.;
    double _longestGap = 0.;
    double _longestGapEnd = 0.;
    double _gapStart = -1.;
    double _lastSkill = 0.;
    double _lastPoopVisit = 0.;
    double _lastMuckoVisit = 0.;
    double _lastRebootEnd = 0.;
    int _muckoSpinsLeft = 0;
    std::optional<Offer> _pending;
    // Offers that the shop would not show or sell, with when to try again.
    std::map<std::pair<bool, int>, double> _blocked;
    int _shopSteps = 0;
    std::optional<Offer> _shopping;
    std::optional<Offer> _bestOffer;
    Money _minedSeen = -1;
    bool _ramInReach = false;
    bool _ramOutOfReach = false;   // under the shop or off the view
    Money _ramAtChase = 0;         // the RAM held at the last go after such a token
    int _hiddenAtChase = 0;        // and how many lay out of reach then
    std::map<int, int> _nodeTries; // presses spent on each node in this tree
    double _minedAt = 0.;
    bool _headerTapped = false;
    bool _readingDown = false; // the target's group header has been passed: its row is further down
    float _listMiddle = 0.f;
    std::string _lastRow; // the shop's row pressed last
    int _ramChases = 0;   // goes after an out-of-reach token since one last came in
    double _lastRamChase = 0.;
    double _lastSleeperChase = 0.;
    std::map<std::pair<bool, int>, int> _owned; // (is item, id) -> stack or level, to notice what was bought
    std::set<int> _bestKinds;
    int _bestKind = 0;
    std::set<std::string> _achievements;
    int _reboots = 0;
    std::size_t _nodes = 0;
    std::optional<double> _firstPurchase;
    std::optional<double> _firstReboot;
    Money _highestGold = 0;
    bool _saturated = false;
    std::string _lastEnding;
    bool _rebootCounted = false; // this reboot's, while its tree is open
    bool _inTree = false;
    bool _dragFlip = false;
    bool _zoomLessonSeen = false;
    double _expectDialogUntil = 0.; // a dialog that our last press asked for
    std::string _lastPress;
};

void Autoplayer::Run() {
    _rig.Running();
    while (true) {
        bool more = true;
        try {
            more = Act();
        } catch (const std::runtime_error& error) {
            if (!_rig.HasQuit())
                throw;
            Fail(fmt::format("{} after a press on {}", error.what(), _lastPress));
        }
        if (!more)
            break;
        if (_rig.HasQuit())
            Fail("the game quit after a press on " + _lastPress);
        CheckMilestones();
        if (Now() - _lastProgress > kStuckSeconds)
            Fail(fmt::format("stuck at {}: nothing bought or unlocked since {}, in {} with {}", Clock(Now()),
                             Clock(_lastProgress), _state, Balances()));
        if (Now() > kLongestGameSeconds)
            Fail("no end after " + Clock(Now()));
    }
    Say(fmt::format("first_purchase {}", _firstPurchase ? Clock(*_firstPurchase) : "none"));
    Say(fmt::format("first_reboot {}", _firstReboot ? Clock(*_firstReboot) : "none"));
    Say(fmt::format("reboots {} nodes {}", _reboots, _nodes));
    Say(fmt::format("longest_without_purchase {} ending {}", Clock(_longestGap), Clock(_longestGapEnd)));
    std::vector<std::string> kinds;
    for (const int kind : _bestKinds)
        kinds.push_back(KindName(kind));
    Say(fmt::format("best_buy_kinds {} of {}: {}", kinds.size(), MachineCatalog::Current().Machines.size(),
                    fmt::join(kinds, " ")));
    std::vector<std::string> missing;
    for (const AchievementContentData& achievement : AchievementsManager::Instance().GetAchievements())
        if (!_achievements.contains(achievement.GetAchievementID()))
            missing.push_back(achievement.GetAchievementID());
    Say(fmt::format("achievements {} of {}, not earned: {}", _achievements.size(),
                    AchievementsManager::Instance().GetAchievements().size(), fmt::join(missing, " ")));
    Say(fmt::format("highest_gold {}{}", _highestGold, _saturated ? " saturated" : ""));
    _output << fmt::format("finished_hours {:.2f}", Now() / 3600.) << std::endl;
}

bool Autoplayer::Act() {
    Look();

    if (_state == "MenuState") {
        if (_creditsSeen) {
            Say("menu after the credits");
            return false;
        }
        if (TapIfThere("menu.play"))
            Pause(0.5f, 1.f);
        else
            _rig.Step(10);
        return true;
    }
    static constexpr std::array<std::pair<GameDifficultyType, std::string_view>, 3> kModes{{
        {GameDifficultyType::Normal, "mode.normal"},
        {GameDifficultyType::DopamineAddicted, "mode.dopamine_addicted"},
        {GameDifficultyType::ClickAddicted, "mode.click_addicted"},
    }};
    for (const auto& [mode, id] : kModes)
        if (mode == _mode && Find(id)) {
            Pause(1.f, 2.f);
            if (TapIfThere(id) && !_chosenMode) {
                _chosenMode = true;
                Say(fmt::format("choose {}", EnumName(mode)));
                NoteProgress();
            }
            return true;
        }
    // A stray press may open what the player did not want; it is closed again.
    for (const std::string_view id : {"settings.close", "jukebox.close", "leaderboard.close", "vip.close", "help.close",
                                      "info.close", "preview.close", "pause.resume", "mode.close"})
        if (TapIfThere(id)) {
            Pause(0.3f, 0.6f);
            return true;
        }
    // The lessons on looking round end with the gesture that they teach.
    if (Find("tutorial.panning")) {
        // Against the edge of the floor a drag one way moves nothing, so the next goes the other way; each starts
        // on bare carpet, clear of the props and of the lesson's bubble.
        _dragFlip = !_dragFlip;
        const Vec2 from = _rig.ScreenSize() * (_dragFlip ? Vec2{0.5f, 0.55f} : Vec2{0.3f, 0.42f});
        const Vec2 to = _rig.ScreenSize() * (_dragFlip ? Vec2{0.3f, 0.42f} : Vec2{0.5f, 0.55f});
        _hands.Drag(from, to, 0.6f);
        Pause();
        return true;
    }
    if (Find("tutorial.zooming")) {
        _zoomLessonSeen = true;
        _hands.Hover(_rig.ScreenSize() / 2.f);
        _hands.Wheel(-3.f);
        Pause();
        return true;
    }
    // Whatever asks to be read or answered gets its button.
    for (const std::string_view id : {"tutorial.continue", "story.continue", "finale.continue", "cosmetics.continue"})
        if (TapIfThere(id)) {
            Pause(0.5f, 1.f);
            return true;
        }
    if (Find("dialog.confirm") || Find("dialog.cancel")) {
        // Only what was asked for is confirmed; a stray press that asks to quit is taken back.
        Pause(0.5f, 1.f);
        if (!(Now() < _expectDialogUntil && TapIfThere("dialog.confirm")))
            TapIfThere("dialog.cancel");
        _expectDialogUntil = 0.;
        Pause(0.3f, 0.6f);
        return true;
    }
    if (_state == "EndGameMachineState") {
        if (!_finaleSeen) {
            _finaleSeen = true;
            Say("the end-game machine");
            NoteProgress();
        }
        // A player who came to win spins; the others walk away.
        const std::string_view choice =
            _mode == GameDifficultyType::DopamineAddicted ? "finale.spin" : "finale.walk_away";
        if (TapIfThere(choice)) {
            Say(choice == "finale.spin" ? "spin the last machine" : "walk away");
            NoteProgress();
        }
        Pause(1.f, 2.f);
        return true;
    }
    if (_state == "GoodEndingState" || _state == "BadEndingState") {
        if (_state != _lastEnding) {
            _lastEnding = _state;
            Say(_state == "GoodEndingState" ? "good ending" : "bad ending");
        }
        NoteProgress();
        _rig.Step(30);
        return true;
    }
    if (_state == "CreditsState") {
        if (!_creditsSeen) {
            _creditsSeen = true;
            Say("credits");
        }
        NoteProgress();
        _rig.Step(60);
        return true;
    }
    if (_state == "RebootState") {
        ActInTree();
        return true;
    }
    if (_state == "MuckoMachineState") {
        ActInMucko();
        return true;
    }
    if (_state == "GameMainState")
        return ActOnFloor();
    _rig.Step(15);
    return true;
}

void Autoplayer::Look() {
    _rig.Running();
    _targets = PressTargets::Current().Collect();
    const StateManager* states = StateManager::TryInstance();
    _state = states ? states->GetCurrentStateName() : std::string();
}

const PressTarget* Autoplayer::Find(std::string_view id) const {
    const PressTarget* best = nullptr;
    for (const PressTarget& target : _targets)
        if (target.Id == id && (!best || (target.Pressable && !best->Pressable)))
            best = &target;
    return best;
}

bool Autoplayer::TapIfThere(std::string_view id) {
    const PressTarget* target = Find(id);
    if (!target || !target->Pressable)
        return false;
    Tap(*target);
    return true;
}

void Autoplayer::Tap(const PressTarget& target) {
    const Vec2 point = target.Point;
    _lastPress = fmt::format("{} at {:.0f},{:.0f} in {}", target.Id, point.x, point.y, _state);
    _hands.Tap(point);
    Look();
}

void Autoplayer::Pause(float least, float most) {
    _rig.Step(Rig::Frames(_random.Range(least, most)));
}

std::string Autoplayer::Balances() const {
    const CurrencyManager& wallet = CurrencyManager::Instance();
    const SlotMachinesManager& machines = SlotMachinesManager::Instance();
    return fmt::format("gold={} poop={} ram={} vip={}/{} machines={} gamblers={} nodes={}",
                       wallet.GetCurrencyAmount(CoinType::Gold), wallet.GetCurrencyAmount(CoinType::Poop),
                       wallet.GetCurrencyAmount(CoinType::RAM), machines.GetCurrentMachineResourceTotal(),
                       machines.GetMaxVipTokenCapacity(), machines.SpawnedMachines().size(), GamblerCount(),
                       RebootManager::Instance().GetUnlockedPrestigeSkillIDs().size());
}

double Autoplayer::MachineRate(int machineId) const {
    const std::optional<SlotMachineRngData> table = RngManager::Instance().GetRngData(machineId);
    const SlotMachineConfig* config = MachineCatalog::Current().Find(machineId);
    if (!table || !config)
        return 0.;
    PayoutManager& payouts = PayoutManager::Instance();
    double weights = 0., gold = 0.;
    for (const SlotOutcomeData& outcome : table->PossibleOutcomes) {
        weights += outcome.Weight;
        if (outcome.OutcomeType == SlotOutcomeType::NormalPayout || outcome.OutcomeType == SlotOutcomeType::Jackpot)
            gold += outcome.Weight * static_cast<double>(payouts.GetPayoutFor(machineId, outcome.OutcomeType));
    }
    return weights > 0. ? gold / weights / SpinCycleSeconds(*config) : 0.;
}

double Autoplayer::TokenRate() const {
    // Read off the table: asking the payouts would draw on the game's own chance.
    const auto& paid = LoadData<SlotMachinePayoutTable>("economy/payouts").Machines;
    double rate = 0.;
    int played = 0;
    for (const auto& [machine, count] : MachineCounts()) {
        const std::optional<SlotMachineRngData> table = RngManager::Instance().GetRngData(machine);
        const SlotMachineConfig* config = MachineCatalog::Current().Find(machine);
        if (!table || !config || !GamblersPlay(machine))
            continue;
        double weights = 0., mega = 0.;
        for (const SlotOutcomeData& outcome : table->PossibleOutcomes) {
            weights += outcome.Weight;
            if (outcome.OutcomeType == SlotOutcomeType::MegaJackpot)
                mega += outcome.Weight;
        }
        const auto row = std::ranges::find(paid, machine, &SlotMachinePayoutData::TargetMachineId);
        const double tokens = row == paid.end() ? 1. : static_cast<double>(row->BaseMegaJackpotPayout);
        if (weights > 0.)
            rate += count * mega / weights * tokens / SpinCycleSeconds(*config);
        played += count;
    }
    // Machines beyond the gamblers stand idle.
    return played > 0 ? rate * std::min(1., static_cast<double>(GamblerCount()) / played) : 0.;
}

bool Autoplayer::GamblersPlay(int machineId) const {
    const std::optional<GamblerUpgradeType> unlock = UnlockFor(machineId);
    return !unlock || UpgradesManager::Instance().GetGamblerUpgradeLevel(*unlock) > 0;
}

double Autoplayer::Income(const std::map<int, int>& machines, int gamblers, const std::set<int>& extraUnlocked) const {
    // Gamblers sit at the machines they may play; the player's own taps are left out.
    std::vector<double> rates;
    for (const auto& [machine, count] : machines)
        if (GamblersPlay(machine) || extraUnlocked.contains(machine))
            rates.insert(rates.end(), static_cast<std::size_t>(count), MachineRate(machine));
    std::ranges::sort(rates, std::greater<>());
    double income = 0.;
    for (std::size_t index = 0; index < rates.size() && index < static_cast<std::size_t>(gamblers); ++index)
        income += rates[index];
    return income;
}

std::map<int, int> Autoplayer::MachineCounts() const {
    std::map<int, int> counts;
    for (const Handle<SlotMachine>& machine : SlotMachinesManager::Instance().SpawnedMachines())
        if (machine)
            counts[machine->GetMachineBaseID()] += 1;
    return counts;
}

int Autoplayer::GamblerCount() const {
    const auto& spawned = GamblerManager::Instance().SpawnedGamblers();
    return static_cast<int>(std::ranges::count_if(spawned, [](const auto& gambler) { return bool(gambler); }));
}

std::vector<Offer> Autoplayer::Offers() const {
    const ItemsManager& items = ItemsManager::Instance();
    const UpgradesManager& upgrades = UpgradesManager::Instance();
    const std::map<int, int> machines = MachineCounts();
    const int gamblers = GamblerCount();
    const double income = Income(machines, gamblers);
    // What an upgrade that the model cannot price is worth: a small share of what the floor makes.
    const double modest = std::max(income * 0.04, 0.05);
    std::vector<Offer> offers;

    for (const ItemDefinition& item : items.ItemDefinitions()) {
        if (!items.IsItemVisible(item.DatabaseID) || items.IsItemLocked(item.DatabaseID) ||
            items.GetCurrentStackSizeForItem(item.DatabaseID) >= items.GetMaxStackSizeForItem(item.DatabaseID))
            continue;
        Offer offer{.IsItem = true, .Id = item.DatabaseID, .Price = items.GetCurrentPriceForItem(item.DatabaseID)};
        offer.Name = item.TemplateReference;
        if (const int machine = MachineOfItem(item.DatabaseID)) {
            offer.MachineKind = machine;
            offer.Name = KindName(machine);
            std::map<int, int> more = machines;
            more[machine] += 1;
            std::set<int> unlocked;
            // A kind that the gamblers do not play yet is worth its unlock as well.
            if (!GamblersPlay(machine))
                unlocked.insert(machine);
            // A machine nobody sits at pays once a gambler comes for it: half its take stands for that.
            offer.Gain = std::max(Income(more, gamblers, unlocked) - income,
                                  0.5 * (Income(more, gamblers + 1, unlocked) - income));
        } else if (item.TemplateReference == "Gambler.Default") {
            offer.Name = "Gambler";
            std::map<int, int> more = machines;
            more[1] += 1;
            offer.Gain = std::max(Income(machines, gamblers + 1) - income, 0.5 * (Income(more, gamblers + 1) - income));
        } else {
            offer.Name = item.TemplateReference.substr(item.TemplateReference.find('.') + 1);
            offer.Gain = modest;
        }
        offers.push_back(offer);
    }

    for (const BaseUpgradeData* upgrade : upgrades.GetAvailableUpgrades()) {
        const int id = upgrade->DatabaseID;
        const int level = upgrades.GetLevelByDatabaseId(id);
        if (level >= upgrade->MaxStackSize || upgrades.IsUpgradeLocked(id) || upgrades.IsUpgradeUnknown(id))
            continue;
        const Money full = upgrade->GetPriceForStackSize(level);
        Offer offer{.IsItem = false,
                    .Id = id,
                    .Price = full - full * upgrades.GetDiscountForUpgrade(id) / 100,
                    .Currency = upgrade->CoinType,
                    .Name = fmt::format("upgrade {}", id),
                    .Group = upgrade->UpgradeGroupType};
        offer.Gain = modest;
        if (const auto* machine = dynamic_cast<const SlotMachineUpgradeData*>(upgrade)) {
            const int kind = machine->TargetSlotMachineID;
            const int count = machines.contains(kind) ? machines.at(kind) : 0;
            const double share = income > 0. && GamblersPlay(kind) ? MachineRate(kind) * count / income : 0.;
            offer.MachineKind = kind;
            offer.Name = fmt::format("{} {}", KindName(kind), EnumName(machine->UpgradeType));
            // Each kind of upgrade lifts its machines' take by roughly this fraction.
            double lift = 0.;
            const float now = upgrade->GetValueForStackSize(level);
            const float next = upgrade->GetValueForStackSize(level + 1);
            switch (machine->UpgradeType) {
            case SlotMachineUpgradeType::BaseRewardPaymentIncrease:
            case SlotMachineUpgradeType::JackpotRewardIncrease: {
                const Money base = PayoutManager::Instance().GetPayoutFor(
                    kind, machine->UpgradeType == SlotMachineUpgradeType::JackpotRewardIncrease
                              ? SlotOutcomeType::Jackpot
                              : SlotOutcomeType::NormalPayout);
                lift = base > 0 ? 0.6 * next / static_cast<double>(base) : 0.;
                break;
            }
            case SlotMachineUpgradeType::NothingResultChanceDecrease:
                lift = 0.4 * std::max(0.f, (level == 0 ? 1.f : now) - next);
                break;
            case SlotMachineUpgradeType::JackpotChanceIncrease:
                lift = 0.3 * std::max(0.f, next - (level == 0 ? 1.f : now)) / std::max(now, 1.f);
                break;
            default:
                lift = 0.05;
                break;
            }
            offer.Gain = income * share * lift;
        } else if (const auto* gambler = dynamic_cast<const GamblerUpgradeData*>(upgrade)) {
            offer.Name = EnumName(gambler->UpgradeType);
            if (const int kind = MachineUnlockedBy(gambler->UpgradeType))
                offer.Gain = Income(machines, gamblers, {kind}) - income;
            else
                offer.Gain = modest;
        } else if (const auto* cursor = dynamic_cast<const CursorUpgradeData*>(upgrade)) {
            offer.Name = EnumName(cursor->UpgradeType);
            // Remodelling only moves machines about.
            offer.Gain = cursor->UpgradeType == CursorUpgradeType::Remodelling ? 0. : modest;
        }
        offers.push_back(offer);
    }
    return offers;
}

std::optional<Offer> Autoplayer::BestOffer(const std::vector<Offer>& offers, bool affordableOnly) const {
    const double income = std::max(Income(MachineCounts(), GamblerCount()), 0.2);
    std::optional<Offer> best;
    double bestScore = std::numeric_limits<double>::infinity();
    for (const Offer& offer : offers) {
        if (offer.Gain <= 0. || offer.Currency != CoinType::Gold)
            continue;
        if (const auto blocked = _blocked.find({offer.IsItem, offer.Id});
            blocked != _blocked.end() && blocked->second > Now())
            continue;
        const Money gold = Balance(CoinType::Gold);
        if (affordableOnly && offer.Price > gold)
            continue;
        // Time to pay for itself, plus the time to save up for it.
        const double wait = static_cast<double>(std::max<Money>(offer.Price - gold, 0)) / income;
        const double score = static_cast<double>(offer.Price) / offer.Gain + wait;
        if (score < bestScore) {
            bestScore = score;
            best = offer;
        }
    }
    return best;
}

bool Autoplayer::ActOnFloor() {
    CheckPurchases();
    const std::string hub = _rig.State()["hub"].IsString() ? _rig.State()["hub"].As<std::string>() : "closed";

    if (_gapStart < 0.)
        _gapStart = Now();

    // Once the lessons on looking round are over, step back to see the whole floor; a floor seen whole cannot be
    // panned, which the first lesson asks for.
    if (!_zoomedOut && _zoomLessonSeen && Find("hub.open")) {
        _zoomedOut = true;
        _hands.Hover(_rig.ScreenSize() / 2.f);
        _hands.Wheel(-8.f);
        Pause();
        return true;
    }

    for (const std::string_view id : {"special.cheater", "special.pit_boss", "gambler.asleep"})
        if (TapIfThere(id)) {
            Pause();
            return true;
        }
    if (WakeSleeperOutOfView())
        return true;

    if (SweepCoins(true))
        return true;

    if (StoryManager::Instance().IsEndGameMachineActive() && GoEndGame())
        return true;

    const std::vector<Offer> offers = Offers();
    const std::optional<Offer> best = BestOffer(offers, false);
    _bestOffer = best;
    if (best && best->MachineKind && best->IsItem && best->MachineKind != _bestKind) {
        _bestKind = best->MachineKind;
        if (_bestKinds.insert(_bestKind).second)
            Say(fmt::format("best buy now {} at {}", KindName(_bestKind), best->Price));
    }

    if (WantsReboot() && GoReboot())
        return true;

    if (best && best->Price <= Balance(CoinType::Gold) && Find("hub.open")) {
        if (Shop(*best))
            return true;
    } else if (hub != "closed" && hub != "Prestige" && hub != "Poop") {
        // Nothing to buy now: the floor is worth watching, and the sleepers behind the shop want waking.
        CloseHub();
        return true;
    }

    if (SweepCoins(false))
        return true;
    if (UseSkill())
        return true;
    if (VisitPoopShop())
        return true;
    if (hub != "closed") {
        CloseHub();
        return true;
    }
    if (SpinAMachine())
        return true;
    Pause();
    return true;
}

void Autoplayer::CloseHub() {
    // Escape only while the HUD can be pressed: while the screen powers back up after a reboot it would open the
    // pause under the power-up, and the pause holds the clock that the power-up runs on.
    const PressTarget* pause = Find("hud.pause");
    if (!TapIfThere("hub.close") && pause && pause->Pressable)
        _hands.Press(Key::Escape);
    Pause();
}

bool Autoplayer::OpenHubTab(std::string_view tab) {
    const std::string hub = _rig.State()["hub"].As<std::string>();
    if (hub == tab)
        return false;
    std::string id = "hub." + std::string(tab);
    std::ranges::transform(id, id.begin(), [](unsigned char c) { return std::tolower(c); });
    if (hub == "closed") {
        if (!TapIfThere("hub.open"))
            return false;
        // The shop opens on the window seen last; the tab wanted is pressed straight after, or a look at the floor
        // in between would close the shop again.
        for (int look = 0; look < 6; ++look) {
            Pause(0.2f, 0.4f);
            Look();
            if (_rig.State()["hub"].As<std::string>() == tab || TapIfThere(id))
                break;
        }
    } else if (!TapIfThere(id))
        return false;
    Pause(0.4f, 0.8f);
    return true;
}

std::vector<Vec2> Autoplayer::ListRows() const {
    std::vector<Vec2> rows;
    for (const PressTarget& target : _targets)
        if (IsListRow(target))
            rows.push_back(target.Point);
    return rows;
}

void Autoplayer::ListMiddle() {
    const std::vector<Vec2> rows = ListRows();
    if (rows.empty()) {
        _listMiddle = _rig.ScreenSize().y / 2.f;
        return;
    }
    const auto [low, high] = std::ranges::minmax(rows | std::views::transform(&Vec2::y));
    _listMiddle = (low + high) / 2.f;
}

bool Autoplayer::ScrollList(float steps) {
    const std::vector<Vec2> before = ListRows();
    // The wheel turns over a row that shows, nearest the middle: over a row's tip it would turn nothing.
    const PressTarget* over = nullptr;
    for (const PressTarget& target : _targets)
        if (IsListRow(target) && target.Pressable &&
            (!over || std::abs(target.Point.y - _listMiddle) < std::abs(over->Point.y - _listMiddle)))
            over = &target;
    if (!over) {
        // Everything is under a tip: the hand moves off the list to let it go.
        _hands.Hover(_rig.ScreenSize() * Vec2{0.2f, 0.5f});
        _rig.Step(20);
        Look();
        return true;
    }
    _hands.Hover(over->Point);
    _hands.Wheel(steps);
    _rig.Step(2);
    // Then off the list, as a hand does, so that the row's tip does not open over the others.
    _hands.Hover(_rig.ScreenSize() * Vec2{0.2f, 0.5f});
    _rig.Step(20);
    Look();
    const std::vector<Vec2> after = ListRows();
    if (after.size() != before.size())
        return true;
    for (std::size_t index = 0; index < after.size(); ++index)
        if (Distance(after[index], before[index]) > 1.f)
            return true;
    return false;
}

bool Autoplayer::Shop(const Offer& offer) {
    if (!_shopping || _shopping->IsItem != offer.IsItem || _shopping->Id != offer.Id) {
        _shopping = offer;
        _shopSteps = 0;
        _headerTapped = false;
        _readingDown = false;
    }
    // A long list takes a good many turns of the wheel to read through.
    if (++_shopSteps > 40) {
        Say(fmt::format("cannot find {} at {} in the shop, looking again later", offer.Name, offer.Price));
        _blocked[{offer.IsItem, offer.Id}] = Now() + 180.;
        _shopping.reset();
        return false;
    }
    const std::string tab = offer.IsItem ? "Items" : "Upgrades";
    if (OpenHubTab(tab))
        return true;
    if (_rig.State()["hub"].As<std::string>() != tab)
        return false;
    const std::string id = fmt::format("{}.{}", offer.IsItem ? "item" : "upgrade", offer.Id);
    const PressTarget* row = Find(id);
    if (row && row->Pressable) {
        _pending = offer;
        _lastRow = id;
        Tap(PressTarget(*row));
        Pause(0.5f, 1.2f);
        CheckPurchases();
        return true;
    }
    // The tip that a purchase opens beside its row stays until the hand passes over that row and leaves it, and it
    // covers the rows above.
    const PressTarget* header =
        offer.IsItem ? nullptr : Find(fmt::format("upgrade.group.{}", UpgradeGroupName(offer.Group)));
    const bool covered = (row && !row->Pressable) || (header && !header->Pressable);
    if (const PressTarget* bought = Find(_lastRow); covered && bought && _shopSteps % 4 == 1) {
        _hands.Hover(bought->Point);
        _rig.Step(2);
        _hands.Hover(_rig.ScreenSize() * Vec2{0.2f, 0.5f});
        Pause(0.3f, 0.6f);
        return true;
    }
    ListMiddle();
    const std::optional<float> direction = WayToRow(offer, row);
    if (!direction) {
        Pause(0.3f, 0.6f);
        return true;
    }
    if (!ScrollList(*direction) && !covered) {
        // The list has come to its end in that direction without showing the row; one under a passing bubble
        // is only looked at again.
        Say(fmt::format("cannot find {} at {} in the shop, looking again later", offer.Name, offer.Price));
        _blocked[{offer.IsItem, offer.Id}] = Now() + 180.;
        _shopping.reset();
        return false;
    }
    Pause(0.3f, 0.6f);
    return true;
}

std::optional<float> Autoplayer::WayToRow(const Offer& offer, const PressTarget* row) {
    // Where each row on screen stands in the list, as the shop orders it: the upgrades by group, the items by their
    // sort index. The target's place against them tells which way to scroll.
    const UpgradesManager& upgrades = UpgradesManager::Instance();
    const ItemsManager& items = ItemsManager::Instance();
    const auto groupOf = [&](int upgradeId) -> std::optional<int> {
        for (const BaseUpgradeData* upgrade : upgrades.GetAvailableUpgrades())
            if (upgrade->DatabaseID == upgradeId)
                return static_cast<int>(upgrade->UpgradeGroupType);
        return std::nullopt;
    };
    const auto sortOf = [&](int itemId) -> std::optional<int> {
        for (const ItemDefinition& item : items.ItemDefinitions())
            if (item.DatabaseID == itemId)
                return item.SortIndex;
        return std::nullopt;
    };
    const float middle = _listMiddle;
    if (row)
        // On screen but cut off by the list's edge: bring it towards the middle.
        return row->Point.y > middle ? -2.f : 2.f;
    bool before = false, after = false, ownRows = false;
    const PressTarget* header = nullptr;
    const int targetGroup = static_cast<int>(offer.Group);
    const int targetSort = offer.IsItem ? sortOf(offer.Id).value_or(0) : 0;
    for (const PressTarget& target : _targets) {
        int shownId = 0;
        if (offer.IsItem) {
            if (target.Id.ends_with(".info") || std::sscanf(target.Id.c_str(), "item.%d", &shownId) != 1)
                continue;
            if (const std::optional<int> sort = sortOf(shownId))
                (*sort < targetSort ? before : after) = true;
            continue;
        }
        if (target.Id == fmt::format("upgrade.group.{}", UpgradeGroupName(offer.Group))) {
            header = &target;
            continue;
        }
        std::optional<int> group;
        if (target.Id.starts_with("upgrade.group.")) {
            for (const UpgradeGroupType type :
                 {UpgradeGroupType::CherryMachine, UpgradeGroupType::BellMachine, UpgradeGroupType::DiamondMachine,
                  UpgradeGroupType::CloverMachine, UpgradeGroupType::DiceMachine, UpgradeGroupType::DragonMachine,
                  UpgradeGroupType::Gambler, UpgradeGroupType::Cursor})
                if (target.Id == fmt::format("upgrade.group.{}", UpgradeGroupName(type)))
                    group = static_cast<int>(type);
        } else if (!target.Id.ends_with(".info") && std::sscanf(target.Id.c_str(), "upgrade.%d", &shownId) == 1)
            group = groupOf(shownId);
        if (!group)
            continue;
        if (*group == targetGroup)
            ownRows = true;
        else
            (*group < targetGroup ? before : after) = true;
    }
    if (offer.IsItem)
        return after && !before ? 2.f : -2.f;
    if (header) {
        // A group opens its rows right under its header. With none of them shown, the group is folded when
        // something follows the header on screen or the list goes no further; otherwise its rows are just below.
        _readingDown = true;
        if (ownRows)
            return -2.f;
        const std::vector<Vec2> rows = ListRows();
        const bool followed = std::ranges::any_of(rows, [&](Vec2 point) { return point.y > header->Point.y + 1.f; });
        if (!followed && ScrollList(-2.f))
            return std::nullopt;
        if (!header->Pressable) {
            // Under a row's tip: the hand moves off the list and looks again.
            _hands.Hover(_rig.ScreenSize() * Vec2{0.2f, 0.5f});
            return std::nullopt;
        }
        if (!_headerTapped) {
            Tap(PressTarget(*header));
            _headerTapped = true;
            return std::nullopt;
        }
        return -2.f;
    }
    if (ownRows)
        return _readingDown ? -2.f : 2.f;
    return after && !before ? 2.f : -2.f;
}

void Autoplayer::CheckPurchases() {
    // What the casino opens with was not bought.
    const bool first = _owned.empty();
    const ItemsManager& items = ItemsManager::Instance();
    const UpgradesManager& upgrades = UpgradesManager::Instance();
    const auto bought = [&](bool isItem, int id, int now, const std::string& name, Money price) {
        int& known = _owned[{isItem, id}];
        if (now > known && !first) {
            if (!_firstPurchase) {
                _firstPurchase = Now();
                Say(fmt::format("first purchase {} at {}", name, price));
            }
            Say(fmt::format("buy {} {} {}", isItem ? "item" : "upgrade", name, now));
            NoteProgress();
            const double gap = Now() - _gapStart;
            if (_gapStart >= 0. && gap > _longestGap) {
                _longestGap = gap;
                _longestGapEnd = Now();
            }
            _gapStart = Now();
            _pending.reset();
        }
        known = now;
    };
    for (const ItemDefinition& item : items.ItemDefinitions()) {
        const int machine = MachineOfItem(item.DatabaseID);
        std::string name = machine ? KindName(machine)
                           : item.TemplateReference == "Gambler.Default"
                               ? std::string("Gambler")
                               : item.TemplateReference.substr(item.TemplateReference.find('.') + 1);
        bought(true, item.DatabaseID, items.GetCurrentStackSizeForItem(item.DatabaseID), name,
               items.GetCurrentPriceForItem(item.DatabaseID));
    }
    for (const BaseUpgradeData* upgrade : upgrades.GetAvailableUpgrades())
        bought(false, upgrade->DatabaseID, upgrades.GetLevelByDatabaseId(upgrade->DatabaseID),
               fmt::format("{}", upgrade->DatabaseID), upgrade->GetPriceForStackSize(0));
}

bool Autoplayer::NearProp(Vec2 point, bool gamblersToo) const {
    // The props at the front of the floor open menus; a coin lying at their feet is left where it is. A VIP token
    // at a gambler's feet is worth the risk of a poke.
    for (const PressTarget& target : _targets)
        if ((target.Id.starts_with("world.") || target.Id == "jukebox" ||
             (gamblersToo && target.Id.starts_with("gambler."))) &&
            Distance(target.Point, point) < 70.f)
            return true;
    return false;
}

bool Autoplayer::SweepCoins(bool ramOnly) {
    const Camera& camera = Camera::Main();
    const Rect screen{{40.f, 40.f}, camera.ScreenSize() - Vec2{80.f, 80.f}};
    const PressTargets& presses = PressTargets::Current();
    const UpgradesManager& upgrades = UpgradesManager::Instance();
    const int hoverLevel = upgrades.GetCursorUpgradeLevel(CursorUpgradeType::HoverToCollect);
    const int poopHoverLevel = upgrades.GetCursorUpgradeLevel(CursorUpgradeType::HoverToCollectPoop);
    const CoinsManager& coins = CoinsManager::Instance();
    // Where the cursor goes, and whether passing over is enough there or it takes a press.
    std::vector<std::pair<Vec2, bool>> points;
    int presses_ = 0;
    std::optional<Vec2> offView;
    std::optional<Vec2> underUi;
    int hidden = 0;
    for (const Handle<Coin>& coin : coins.GetActiveCoins()) {
        if (!coin || !coin->IsInteractable() || coin->IsMoving())
            continue;
        const bool ram = coin->IsTypeOfCoin(CoinType::RAM);
        if (ramOnly != ram)
            continue;
        const Vec2 point = camera.WorldToScreen(coin->Position());
        if (ram && !screen.Contains(point))
            offView = point;
        if (ram && screen.Contains(point) && presses.Covers(point))
            underUi = point;
        if (ram && (!screen.Contains(point) || presses.Covers(point)))
            ++hidden;
        if (!screen.Contains(point) || presses.Covers(point) || NearProp(point, !ram))
            continue;
        const auto* single = coin->CoinData().GetTrait<SingleCurrencyTrait>();
        const int level =
            single ? coins.GetLevelOfCoin(single->TargetCurrency.CoinType, single->TargetCurrency.Amount) : -1;
        const bool hover = IsCollectedByHover(coin->CoinData(), level, hoverLevel, poopHoverLevel);
        if (!hover && ++presses_ > kCoinsPerSweep)
            continue;
        points.emplace_back(point, hover);
        if (points.size() >= static_cast<std::size_t>(kCoinsPerSweep) * 4)
            break;
    }
    if (ramOnly) {
        _ramInReach = !points.empty();
        _ramOutOfReach = points.empty() && (underUi || offView);
    }
    // A VIP token under the shop or beyond the edge of the view is gone after: the shop is closed, or the floor
    // dragged towards it. Only the goes that brought no token in count against the few allowed, and a token newly
    // hidden is gone after afresh: a player who shops all the time keeps landing tokens under the shop, and closes it
    // for each of them, while one stuck where no drag brings it out is let go.
    if (ramOnly && (Balance(CoinType::RAM) > _ramAtChase || hidden > _hiddenAtChase))
        _ramChases = 0;
    if (ramOnly && _ramOutOfReach && _ramChases < kRamChases && Now() - _lastRamChase > 8.) {
        _ramAtChase = Balance(CoinType::RAM);
        _hiddenAtChase = hidden;
        _lastRamChase = Now();
        ++_ramChases;
        const std::string hub = _rig.State()["hub"].As<std::string>();
        if (hub != "closed") {
            CloseHub();
            return true;
        }
        // Under the HUD, or past the edge: the floor is dragged to bring it out.
        const Vec2 hidden = offView ? *offView : *underUi;
        const Vec2 middle = _rig.ScreenSize() / 2.f;
        _hands.Drag(middle, middle - (hidden - middle) * 0.6f, 0.5f);
        Pause(0.3f, 0.6f);
        return true;
    }
    // A few coins are left for later, unless they are VIP tokens.
    if (points.empty() || (!ramOnly && points.size() < 3 && _random.Value() < 0.7f))
        return false;
    // Sweeping goes from left to right, as a hand moves.
    std::ranges::sort(points, {}, [](const auto& point) { return point.first.x; });
    for (const auto& [point, hover] : points) {
        _lastPress = fmt::format("coin at {:.0f},{:.0f}", point.x, point.y);
        if (hover)
            _hands.Hover(point);
        else
            _hands.Tap(point);
        _rig.Step(hover ? 1 : 4);
    }
    Pause(0.3f, 0.8f);
    return true;
}

bool Autoplayer::WakeSleeperOutOfView() {
    // Gamblers lie down where they are, often past the edge of a view not yet stepped back from, or under the HUD;
    // a player who sees the floor fall quiet looks for them.
    if (Now() - _lastSleeperChase < 15. || _rig.State()["hub"].As<std::string>() != "closed")
        return false;
    const Rect screen{{40.f, 40.f}, _rig.ScreenSize() - Vec2{80.f, 80.f}};
    for (const PressTarget& target : _targets)
        if (target.Id.starts_with("gambler.") && target.Id != "gambler.asleep" && target.Text == "Sleeping" &&
            !target.Pressable) {
            _lastSleeperChase = Now();
            const Vec2 middle = _rig.ScreenSize() / 2.f;
            const Vec2 way = middle - target.Point;
            // Only as far as the middle: a drag of the whole way could throw the others off the other side.
            const Vec2 step = screen.Contains(target.Point) ? way * 0.5f : way * 0.8f;
            _hands.Drag(middle, middle + step, 0.5f);
            Pause(0.3f, 0.6f);
            return true;
        }
    return false;
}

bool Autoplayer::WantsReboot() {
    const RebootManager& reboot = RebootManager::Instance();
    if (Balance(CoinType::Gold) < reboot.GetCostForReboot() || Now() - _lastRebootEnd < 3. * 60.)
        return false;
    // RAM is what a reboot is for, and it outlasts the reboot: once the machines' VIP stores are full and their
    // tokens picked up, or once they have filled no further for a while, this floor has given what it is going to.
    const SlotMachinesManager& machines = SlotMachinesManager::Instance();
    const Money mined = machines.GetCurrentMachineResourceTotal();
    if (mined != _minedSeen) {
        _minedSeen = mined;
        _minedAt = Now();
    }
    // VIP tokens that the cursor can reach are picked up first, and so are those under the shop or off the view
    // while going after them still brings some in; one lost under a prop is let go.
    if (_ramInReach || (_ramOutOfReach && _ramChases < kRamChases))
        return false;
    const Money capacity = machines.GetMaxVipTokenCapacity();
    const bool storesFull = mined >= capacity;
    // The stores are waited for while the floor would fill them soon; a cheap reboot taken before that trades a
    // floor for a token or two.
    const double rate = TokenRate();
    const bool worthWaiting = rate > 0. && static_cast<double>(capacity - mined) / rate < 12. * 60.;
    const double sinceToken = Now() - _minedAt;
    const bool stalled = mined > 0 && (sinceToken > 10. * 60. || (!worthWaiting && sinceToken > 3. * 60.));
    const bool idle = Now() - _lastProgress > 6. * 60. && !worthWaiting;
    // A long run with RAM enough for a node is worth ending too: the next floor starts with what the nodes give.
    int cheapest = std::numeric_limits<int>::max();
    for (const PrestigeSkillNodeData& node : reboot.GetAllPrestigeSkills())
        if (!reboot.IsSkillUnlocked(node.SkillID) && reboot.HasPrerequisitesUnlocked(node.SkillID))
            cheapest = std::min(cheapest, node.BaseCost);
    const bool longRun = Now() - _lastRebootEnd > 20. * 60. && Balance(CoinType::RAM) >= cheapest;
    return storesFull || stalled || idle || longRun;
}

bool Autoplayer::GoReboot() {
    if (OpenHubTab("Prestige"))
        return true;
    if (_rig.State()["hub"].As<std::string>() != "Prestige")
        return false;
    if (!TapIfThere("prestige.reboot"))
        return false;
    _expectDialogUntil = Now() + 3.;
    Pause(0.5f, 1.f);
    return true;
}

void Autoplayer::ActInTree() {
    const RebootManager& reboot = RebootManager::Instance();
    if (!reboot.IsPanelActive() || reboot.IsPreviewing()) {
        if (reboot.IsPreviewing())
            TapIfThere("reboot.close");
        _rig.Step(15);
        return;
    }
    if (!_rebootCounted) {
        _rebootCounted = true;
        ++_reboots;
        if (!_firstReboot)
            _firstReboot = Now();
        Say(fmt::format("reboot {} {}", _reboots, Balances()));
        NoteProgress();
    }
    // The cheapest node that can be bought, the last one when it can.
    const Money ram = Balance(CoinType::RAM);
    const PrestigeSkillNodeData* chosen = nullptr;
    for (const PrestigeSkillNodeData& node : reboot.GetAllPrestigeSkills())
        if (!reboot.IsSkillUnlocked(node.SkillID) && reboot.HasPrerequisitesUnlocked(node.SkillID) &&
            node.BaseCost <= ram && _nodeTries[node.SkillID] < kNodeTries &&
            (!chosen || node.IsEndGameNode || node.BaseCost < chosen->BaseCost))
            if (!chosen || !chosen->IsEndGameNode)
                chosen = &node;
    if (!chosen) {
        if (TapIfThere("reboot.continue")) {
            _expectDialogUntil = Now() + 3.;
            Pause(0.5f, 1.f);
        } else
            _rig.Step(15);
        return;
    }
    const std::string id = fmt::format("reboot.node.{}", chosen->SkillID);
    // A node that cannot be brought into reach is left for the next reboot.
    if (++_nodeTries[chosen->SkillID] == kNodeTries)
        Say(fmt::format("cannot reach node {}, leaving it for now", chosen->SkillID));
    if (TapIfThere("reboot.unlock")) {
        Pause(0.3f, 0.7f);
        if (reboot.IsSkillUnlocked(chosen->SkillID)) {
            Say(fmt::format("node {} for {} RAM", chosen->SkillID, chosen->BaseCost));
            NoteProgress();
        }
        return;
    }
    if (TapIfThere(id)) {
        Pause(0.3f, 0.7f);
        return;
    }
    // Off the screen: step back to see more of the tree.
    if (!TapIfThere("reboot.zoom.out")) {
        const PressTarget* node = Find(id);
        if (node) {
            const Vec2 middle = _rig.ScreenSize() / 2.f;
            _hands.Drag(middle, middle - (node->Point - middle) * 0.8f, 0.5f);
        }
    }
    Pause(0.3f, 0.6f);
}

void Autoplayer::ActInMucko() {
    const DataNode state = _rig.State();
    const std::string buttons = state.Has("mucko_buttons") ? state["mucko_buttons"].As<std::string>() : "";
    if (TapIfThere("mucko.continue")) {
        Pause();
        return;
    }
    if (buttons == "spin" && _muckoSpinsLeft > 0 && Balance(CoinType::Poop) >= state["mucko_price"].As<Money>()) {
        if (TapIfThere("mucko.spin")) {
            --_muckoSpinsLeft;
            Say(fmt::format("spin the Mucko machine poop={}", Balance(CoinType::Poop)));
        }
        Pause(1.f, 2.f);
        return;
    }
    // The reels turn until they are stopped, as a player does after a moment.
    if (buttons == "stop") {
        Pause(1.f, 2.f);
        TapIfThere("mucko.stop");
        return;
    }
    if (buttons == "spin" && TapIfThere("mucko.exit")) {
        Pause();
        return;
    }
    _rig.Step(20);
}

bool Autoplayer::GoEndGame() {
    if (OpenHubTab("Items"))
        return true;
    if (_rig.State()["hub"].As<std::string>() != "Items")
        return false;
    if (TapIfThere("item.endgame")) {
        _expectDialogUntil = Now() + 3.;
        Say("open the end-game machine");
        Pause();
        return true;
    }
    // It stands at the foot of the list.
    ListMiddle();
    ScrollList(-2.f);
    Pause(0.3f, 0.6f);
    return true;
}

bool Autoplayer::UseSkill() {
    if (Now() - _lastSkill < 20.)
        return false;
    for (const std::string_view id :
         {"skill.spin_all", "skill.double_bet", "skill.speed_boost", "skill.jackpot_frenzy"}) {
        const PressTarget* skill = Find(id);
        if (!skill || !skill->Pressable)
            continue;
        const DataNode state = _rig.State();
        const std::string cooldown = fmt::format("cooldown_{}", id.substr(6));
        if (!state.Has(cooldown) || state[cooldown].As<float>() > 0.f || state["skills_unlocked"].As<int>() == 0)
            continue;
        Tap(PressTarget(*skill));
        _lastSkill = Now();
        Pause();
        return true;
    }
    _lastSkill = Now();
    return false;
}

bool Autoplayer::VisitPoopShop() {
    if (Now() - _lastPoopVisit < 4. * 60. || Balance(CoinType::Poop) < 20)
        return false;
    if (OpenHubTab("Poop"))
        return true;
    if (_rig.State()["hub"].As<std::string>() != "Poop") {
        // Its tab is not on screen now: tried again later rather than opening the shop on every look.
        _lastPoopVisit = Now();
        return false;
    }
    // Boosters first, then now and then a go on the Mucko machine.
    // A copy, since a press looks again and replaces what is on screen.
    const std::vector<PressTarget> shown = _targets;
    for (const PressTarget& target : shown)
        if (target.Id.starts_with("poop.booster.") && !target.Id.ends_with(".info") && target.Pressable) {
            const Money before = Balance(CoinType::Poop);
            Tap(target);
            Pause(0.3f, 0.6f);
            if (Balance(CoinType::Poop) < before) {
                Say(fmt::format("buy booster {} poop={}", target.Id.substr(13), Balance(CoinType::Poop)));
                NoteProgress();
                return true;
            }
        }
    const PressTarget* mucko = Find("poop.mucko");
    if (mucko && mucko->Pressable && Now() - _lastMuckoVisit > 10. * 60.) {
        _lastMuckoVisit = Now();
        _muckoSpinsLeft = 3;
        Tap(PressTarget(*mucko));
        Pause();
        _lastPoopVisit = Now();
        return true;
    }
    _lastPoopVisit = Now();
    return false;
}

bool Autoplayer::SpinAMachine() {
    // The player's own finger pays most while the floor is empty of gamblers.
    if (GamblerCount() > 6 && _random.Value() < 0.8f)
        return false;
    std::vector<const PressTarget*> machines;
    for (const PressTarget& target : _targets)
        if (target.Id.starts_with("machine.") && target.Pressable)
            machines.push_back(&target);
    if (machines.empty())
        return false;
    Tap(PressTarget(*machines[_random.Range(0, static_cast<int>(machines.size()))]));
    Pause(0.6f, 1.4f);
    return true;
}

void Autoplayer::CheckMilestones() {
    if (const AchievementsManager* achievements = AchievementsManager::TryInstance();
        achievements && achievements->IsRestored())
        for (const std::string& id : achievements->AchievementsData().UnlockedAchievementIDs)
            if (_achievements.insert(id).second)
                Say("achievement " + id);
    if (const RebootManager* reboot = RebootManager::TryInstance()) {
        const std::size_t nodes = reboot->GetUnlockedPrestigeSkillIDs().size();
        if (nodes != _nodes)
            NoteProgress();
        _nodes = nodes;
    }
    if (_state == "RebootState")
        _inTree = true;
    else if (_inTree) {
        _inTree = false;
        _rebootCounted = false;
        _nodeTries.clear();
        _ramChases = 0;
        if (const CurrencyManager* wallet = CurrencyManager::TryInstance())
            _ramAtChase = wallet->GetCurrencyAmount(CoinType::RAM);
        _hiddenAtChase = 0;
        _lastRebootEnd = Now();
        _gapStart = Now();
    }
    if (const CurrencyManager* wallet = CurrencyManager::TryInstance(); wallet && wallet->IsInitialized()) {
        for (const CoinType type : {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic})
            if (wallet->GetCurrencyAmount(type) == std::numeric_limits<Money>::max() && !_saturated) {
                _saturated = true;
                Say(fmt::format("saturated {}", EnumName(type)));
            }
        _highestGold = std::max(_highestGold, wallet->GetCurrencyAmount(CoinType::Gold));
        if (_state == "GameMainState" && Now() - _lastBalances >= kBalanceEverySeconds) {
            _lastBalances = Now();
            Say("balances " + Balances() + fmt::format(" income={:.0f}/s", Income(MachineCounts(), GamblerCount())));
        }
    }
}

} // namespace

std::optional<GameDifficultyType> AutoplayMode(std::string_view name) {
    if (name == "normal")
        return GameDifficultyType::Normal;
    if (name == "dopamine")
        return GameDifficultyType::DopamineAddicted;
    if (name == "click")
        return GameDifficultyType::ClickAddicted;
    return std::nullopt;
}

std::optional<std::string> Autoplay(GameDifficultyType mode, const Options& options, std::ostream& output,
                                    std::ostream& log) {
    std::optional<std::string> loggedError;
    const LogSink sink([&](LogLevel level, std::string_view message) {
        // A whole game logs a great deal: only what is wrong is kept.
        if (level != LogLevel::Info)
            log << (level == LogLevel::Warning ? "warning: " : "error: ") << message << '\n';
        if (level == LogLevel::Error && !loggedError)
            loggedError = fmt::format("the game logged an error: {}", message);
    });
    try {
        Autoplayer player(mode, options, output);
        player.Run();
    } catch (const std::exception& error) {
        return error.what();
    }
    return loggedError;
}

} // namespace velmora::playtest
