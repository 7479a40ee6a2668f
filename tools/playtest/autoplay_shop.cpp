#include "playtest/autoplay_shop.hpp"

#include "economy/items/items_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/math/math.hpp"
#include "hud/upgrades/upgrade_button.hpp"
#include "playtest/autoplay_report.hpp"
#include "playtest/autoplay_screen.hpp"

#include <fmt/format.h>
#include <ranges>

namespace velmora::playtest::autoplay {
namespace {

// A row of the shop's list: an item or an upgrade, not its info button.
bool IsListRow(const PressTarget& target) {
    return (target.Id.starts_with("item.") || target.Id.starts_with("upgrade.")) && !target.Id.ends_with(".info");
}

} // namespace

bool ShopNavigator::OpenTab(std::string_view tab) {
    const std::string hub = _screen.Hub();
    if (hub == tab)
        return false;
    std::string id = "hub." + std::string(tab);
    std::ranges::transform(id, id.begin(), [](unsigned char c) { return std::tolower(c); });
    if (hub == "closed") {
        if (!_screen.TapIfThere("hub.open"))
            return false;
        // The shop opens on the window seen last; the tab wanted is pressed straight after, or a look at the floor
        // in between would close the shop again.
        for (int look = 0; look < 6; ++look) {
            _screen.Pause(0.2f, 0.4f);
            _screen.Look();
            if (_screen.Hub() == tab || _screen.TapIfThere(id))
                break;
        }
    } else if (!_screen.TapIfThere(id))
        return false;
    _screen.Pause(0.4f, 0.8f);
    return true;
}

bool ShopNavigator::Blocked(const Offer& offer) const {
    const auto blocked = _blocked.find({offer.IsItem, offer.Id});
    return blocked != _blocked.end() && blocked->second > Now();
}

std::vector<Vec2> ShopNavigator::ListRows() const {
    std::vector<Vec2> rows;
    for (const PressTarget& target : _screen.Targets())
        if (IsListRow(target))
            rows.push_back(target.Point);
    return rows;
}

void ShopNavigator::ListMiddle() {
    const std::vector<Vec2> rows = ListRows();
    if (rows.empty()) {
        _listMiddle = _screen.Size().y / 2.f;
        return;
    }
    const auto [low, high] = std::ranges::minmax(rows | std::views::transform(&Vec2::y));
    _listMiddle = (low + high) / 2.f;
}

bool ShopNavigator::ScrollList(float steps) {
    const std::vector<Vec2> before = ListRows();
    // The wheel turns over a row that shows, nearest the middle: over a row's tip it would turn nothing.
    const PressTarget* over = nullptr;
    for (const PressTarget& target : _screen.Targets())
        if (IsListRow(target) && target.Pressable &&
            (!over || std::abs(target.Point.y - _listMiddle) < std::abs(over->Point.y - _listMiddle)))
            over = &target;
    Hands& hands = _screen.Hand();
    Rig& rig = _screen.Game();
    if (!over) {
        // Everything is under a tip: the hand moves off the list to let it go.
        hands.Hover(_screen.Size() * Vec2{0.2f, 0.5f});
        rig.Step(20);
        _screen.Look();
        return true;
    }
    hands.Hover(over->Point);
    hands.Wheel(steps);
    rig.Step(2);
    // Then off the list, as a hand does, so that the row's tip does not open over the others.
    hands.Hover(_screen.Size() * Vec2{0.2f, 0.5f});
    rig.Step(20);
    _screen.Look();
    const std::vector<Vec2> after = ListRows();
    if (after.size() != before.size())
        return true;
    for (std::size_t index = 0; index < after.size(); ++index)
        if (Distance(after[index], before[index]) > 1.f)
            return true;
    return false;
}

bool ShopNavigator::GiveUp(const Offer& offer) {
    _report.Say(fmt::format("cannot find {} at {} in the shop, looking again later", offer.Name, offer.Price));
    _blocked[{offer.IsItem, offer.Id}] = Now() + 180.;
    _shopping.reset();
    return false;
}

bool ShopNavigator::Buy(const Offer& offer) {
    if (!_shopping || _shopping->IsItem != offer.IsItem || _shopping->Id != offer.Id) {
        _shopping = offer;
        _shopSteps = 0;
        _headerTapped = false;
        _readingDown = false;
    }
    // A long list takes a good many turns of the wheel to read through.
    if (++_shopSteps > 40)
        return GiveUp(offer);
    const std::string tab = offer.IsItem ? "Items" : "Upgrades";
    if (OpenTab(tab))
        return true;
    if (_screen.Hub() != tab)
        return false;
    const std::string id = fmt::format("{}.{}", offer.IsItem ? "item" : "upgrade", offer.Id);
    const PressTarget* row = _screen.Find(id);
    if (row && row->Pressable) {
        _lastRow = id;
        _screen.Tap(PressTarget(*row));
        _screen.Pause(0.5f, 1.2f);
        _report.NotePurchases();
        return true;
    }
    // The tip that a purchase opens beside its row stays until the hand passes over that row and leaves it, and it
    // covers the rows above.
    const PressTarget* header =
        offer.IsItem ? nullptr : _screen.Find(fmt::format("upgrade.group.{}", UpgradeGroupName(offer.Group)));
    const bool covered = (row && !row->Pressable) || (header && !header->Pressable);
    if (const PressTarget* bought = _screen.Find(_lastRow); covered && bought && _shopSteps % 4 == 1) {
        _screen.Hand().Hover(bought->Point);
        _screen.Game().Step(2);
        _screen.Hand().Hover(_screen.Size() * Vec2{0.2f, 0.5f});
        _screen.Pause(0.3f, 0.6f);
        return true;
    }
    ListMiddle();
    const std::optional<float> direction = WayToRow(offer, row);
    if (!direction) {
        _screen.Pause(0.3f, 0.6f);
        return true;
    }
    // At the list's end in that direction without the row, it is given up; one under a passing bubble is only
    // looked at again.
    if (!ScrollList(*direction) && !covered)
        return GiveUp(offer);
    _screen.Pause(0.3f, 0.6f);
    return true;
}

std::optional<float> ShopNavigator::WayToRow(const Offer& offer, const PressTarget* row) {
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
    for (const PressTarget& target : _screen.Targets()) {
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
        // A copy: the turn of the wheel looks again, which replaces what is on screen.
        const PressTarget shown = *header;
        const std::vector<Vec2> rows = ListRows();
        const bool followed = std::ranges::any_of(rows, [&](Vec2 point) { return point.y > shown.Point.y + 1.f; });
        if (!followed && ScrollList(-2.f))
            return std::nullopt;
        if (!shown.Pressable) {
            // Under a row's tip: the hand moves off the list and looks again.
            _screen.Hand().Hover(_screen.Size() * Vec2{0.2f, 0.5f});
            return std::nullopt;
        }
        if (!_headerTapped) {
            _screen.Tap(shown);
            _headerTapped = true;
            return std::nullopt;
        }
        return -2.f;
    }
    if (ownRows)
        return _readingDown ? -2.f : 2.f;
    return after && !before ? 2.f : -2.f;
}

bool ShopNavigator::OpenEndGame() {
    if (OpenTab("Items"))
        return true;
    if (_screen.Hub() != "Items")
        return false;
    if (_screen.TapIfThere("item.endgame")) {
        _screen.ExpectDialog();
        _report.Say("open the end-game machine");
        _screen.Pause();
        return true;
    }
    // It stands at the foot of the list.
    ListMiddle();
    ScrollList(-2.f);
    _screen.Pause(0.3f, 0.6f);
    return true;
}

} // namespace velmora::playtest::autoplay
