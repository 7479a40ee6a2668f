/*
 * Writes the playtest's timed log by comparing the game's present state with what was last seen,
 * so purchases, nodes and achievements are noticed without the game reporting them. The Note and
 * Check methods are meant to be called again and again during a run, and they gather the firsts,
 * the longest gap and the peaks that Summary prints at the end. Much of this also marks progress,
 * which Reboots reads to decide whether a floor has gone idle.
 */
#include "playtest/autoplay_report.hpp"

#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/base/names.hpp"
#include "playtest/autoplay_income.hpp"
#include "playtest/autoplay_screen.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>
#include <ostream>

namespace velmora::playtest::autoplay {

// Fractions are cut off and hours do not wrap at a day: 3725.9 gives "1:02:05".
std::string Clock(double seconds) {
    const auto whole = static_cast<long long>(seconds);
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::string Balances() {
    const CurrencyManager& wallet = CurrencyManager::Instance();
    const SlotMachinesManager& machines = SlotMachinesManager::Instance();
    return fmt::format("gold={} poop={} ram={} vip={}/{} machines={} gamblers={} nodes={}",
                       wallet.GetCurrencyAmount(CoinType::Gold), wallet.GetCurrencyAmount(CoinType::Poop),
                       wallet.GetCurrencyAmount(CoinType::RAM), machines.GetCurrentMachineResourceTotal(),
                       machines.GetMaxVipTokenCapacity(), machines.SpawnedMachines().size(), GamblerCount(),
                       RebootManager::Instance().GetUnlockedPrestigeSkillIDs().size());
}

void Report::Say(const std::string& line) {
    // std::endl flushes, so the lines written so far survive a run that is cut short.
    _output << "t=" << Clock(Now()) << ' ' << line << std::endl;
}

void Report::NoteProgress() {
    _lastProgress = Now();
}

void Report::NotePurchases() {
    // The first call finds an empty record and merely fills it, so what a loaded game already owns
    // is not logged as bought.
    const bool first = _owned.empty();
    const ItemsManager& items = ItemsManager::Instance();
    const UpgradesManager& upgrades = UpgradesManager::Instance();
    const auto bought = [&](bool isItem, int id, int now, const std::string& name, Money price) {
        // Keyed by type as well as id, since an item and an upgrade may share a number. An id not
        // seen before starts at 0, so an upgrade that appears later at level 1 counts as a
        // purchase.
        int& known = _owned[{isItem, id}];
        if (now > known && !first) {
            if (!_firstPurchase) {
                _firstPurchase = Now();
                Say(fmt::format("first purchase {} at {}", name, price));
            }
            Say(fmt::format("buy {} {} {}", isItem ? "item" : "upgrade", name, now));
            NoteProgress();
            // A gap is measured when a purchase closes it, and a negative start means that no gap
            // is running yet.
            const double gap = Now() - _gapStart;
            if (_gapStart >= 0. && gap > _longestGap) {
                _longestGap = gap;
                _longestGapEnd = Now();
            }
            _gapStart = Now();
        }
        // Also follows a count downwards, so what a reboot takes away is logged again when it is
        // bought back.
        known = now;
    };
    for (const ItemDefinition& item : items.ItemDefinitions())
        bought(true, item.DatabaseID, items.GetCurrentStackSizeForItem(item.DatabaseID), ItemName(item),
               items.GetCurrentPriceForItem(item.DatabaseID));
    for (const BaseUpgradeData* upgrade : upgrades.GetAvailableUpgrades())
        bought(false, upgrade->DatabaseID, upgrades.GetLevelByDatabaseId(upgrade->DatabaseID),
               fmt::format("{}", upgrade->DatabaseID), upgrade->GetPriceForStackSize(0));
}

void Report::NoteFloor() {
    // Starts the first gap and leaves a running one alone, so repeated calls do no harm.
    if (_gapStart < 0.)
        _gapStart = Now();
}

void Report::NoteRebootOver() {
    // Restarts the gap unconditionally, so time spent in the skill tree is not counted as time
    // without a purchase.
    _gapStart = Now();
}

void Report::NoteBestOffer(const std::optional<Offer>& best) {
    // Upgrades carry a machine kind too, so the item test keeps them out. The set then lets a kind
    // be announced once: Cherry, Bell, Cherry gives two lines.
    if (best && best->MachineKind && best->IsItem && best->MachineKind != _bestKind) {
        _bestKind = best->MachineKind;
        if (_bestKinds.insert(_bestKind).second)
            Say(fmt::format("best buy now {} at {}", KindName(_bestKind), best->Price));
    }
}

// Adds to the count on each call, so it must be called once per reboot; Reboots guards that with
// its own flag.
void Report::NoteReboot() {
    ++_reboots;
    if (!_firstReboot)
        _firstReboot = Now();
    Say(fmt::format("reboot {} {}", _reboots, Balances()));
    NoteProgress();
}

void Report::CheckMilestones(const std::string& state) {
    // May run before the managers exist, hence TryInstance. Achievements are read after they have
    // been restored, and the set keeps one from being told twice.
    if (const AchievementsManager* achievements = AchievementsManager::TryInstance();
        achievements && achievements->IsRestored())
        for (const std::string& id : achievements->AchievementsData().UnlockedAchievementIDs)
            if (_achievements.insert(id).second)
                Say("achievement " + id);
    if (const RebootManager* reboot = RebootManager::TryInstance()) {
        const std::size_t nodes = reboot->GetUnlockedPrestigeSkillIDs().size();
        // Any change in the number of nodes counts as progress, not just a rise.
        if (nodes != _nodes)
            NoteProgress();
        _nodes = nodes;
    }
    if (const CurrencyManager* wallet = CurrencyManager::TryInstance(); wallet && wallet->IsInitialized()) {
        // One flag serves all four currencies, so just the first to reach the largest Money value
        // is logged.
        for (const CoinType type : {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic})
            if (wallet->GetCurrencyAmount(type) == std::numeric_limits<Money>::max() && !_saturated) {
                _saturated = true;
                Say(fmt::format("saturated {}", EnumName(type)));
            }
        _highestGold = std::max(_highestGold, wallet->GetCurrencyAmount(CoinType::Gold));
        // Balances are logged on the main floor alone, at least kBalanceEverySeconds apart.
        if (state == "GameMainState" && Now() - _lastBalances >= kBalanceEverySeconds) {
            _lastBalances = Now();
            Say("balances " + Balances() + fmt::format(" income={:.0f}/s", FloorIncome()));
        }
    }
}

// Uses what the earlier calls gathered, so the node count and highest gold are those of the last
// CheckMilestones. The achievements manager must still exist, as it is fetched here without a
// test.
void Report::Summary() {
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
    // Written past Say, so this last line has no time in front: 5400 seconds reads "finished_hours
    // 1.50".
    _output << fmt::format("finished_hours {:.2f}", Now() / 3600.) << std::endl;
}

} // namespace velmora::playtest::autoplay
