#include "playtest/autoplay_floor.hpp"

#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "playtest/autoplay_income.hpp"
#include "playtest/autoplay_screen.hpp"

#include <fmt/format.h>

namespace velmora::playtest::autoplay {
namespace {

// A player taps a few coins in one go before thinking again.
constexpr int kCoinsPerSweep = 6;
constexpr int kRamChases = 12;

Money Ram() {
    return CurrencyManager::Instance().GetCurrencyAmount(CoinType::RAM);
}

} // namespace

bool FloorChores::TokensLeft() const {
    return _ramInReach || (_ramOutOfReach && _ramChases < kRamChases);
}

void FloorChores::NewFloor() {
    _ramChases = 0;
    if (const CurrencyManager* wallet = CurrencyManager::TryInstance())
        _ramAtChase = wallet->GetCurrencyAmount(CoinType::RAM);
    _hiddenAtChase = 0;
}

bool FloorChores::NearProp(Vec2 point, bool gamblersToo) const {
    // The props at the front of the floor open menus; a coin lying at their feet is left where it is. A VIP token
    // at a gambler's feet is worth the risk of a poke.
    for (const PressTarget& target : _screen.Targets())
        if ((target.Id.starts_with("world.") || target.Id == "jukebox" ||
             (gamblersToo && target.Id.starts_with("gambler."))) &&
            Distance(target.Point, point) < 70.f)
            return true;
    return false;
}

bool FloorChores::SweepCoins(bool ramOnly) {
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
    if (ramOnly && (Ram() > _ramAtChase || hidden > _hiddenAtChase))
        _ramChases = 0;
    if (ramOnly && _ramOutOfReach && _ramChases < kRamChases && Now() - _lastRamChase > 8.) {
        _ramAtChase = Ram();
        _hiddenAtChase = hidden;
        _lastRamChase = Now();
        ++_ramChases;
        if (_screen.Hub() != "closed") {
            _screen.CloseHub();
            return true;
        }
        // Under the HUD, or past the edge: the floor is dragged to bring it out.
        const Vec2 hidden = offView ? *offView : *underUi;
        const Vec2 middle = _screen.Size() / 2.f;
        _screen.Hand().Drag(middle, middle - (hidden - middle) * 0.6f, 0.5f);
        _screen.Pause(0.3f, 0.6f);
        return true;
    }
    // A few coins are left for later, unless they are VIP tokens.
    if (points.empty() || (!ramOnly && points.size() < 3 && _screen.Chance().Value() < 0.7f))
        return false;
    // Sweeping goes from left to right, as a hand moves.
    std::ranges::sort(points, {}, [](const auto& point) { return point.first.x; });
    for (const auto& [point, hover] : points) {
        _screen.NotePress(fmt::format("coin at {:.0f},{:.0f}", point.x, point.y));
        if (hover)
            _screen.Hand().Hover(point);
        else
            _screen.Hand().Tap(point);
        _screen.Game().Step(hover ? 1 : 4);
    }
    _screen.Pause(0.3f, 0.8f);
    return true;
}

bool FloorChores::WakeSleeperOutOfView() {
    // Gamblers lie down where they are, often past the edge of a view not yet stepped back from, or under the HUD;
    // a player who sees the floor fall quiet looks for them.
    if (Now() - _lastSleeperChase < 15. || _screen.Hub() != "closed")
        return false;
    const Rect screen{{40.f, 40.f}, _screen.Size() - Vec2{80.f, 80.f}};
    for (const PressTarget& target : _screen.Targets())
        if (target.Id.starts_with("gambler.") && target.Id != "gambler.asleep" && target.Text == "Sleeping" &&
            !target.Pressable) {
            _lastSleeperChase = Now();
            const Vec2 middle = _screen.Size() / 2.f;
            const Vec2 way = middle - target.Point;
            // Only as far as the middle: a drag of the whole way could throw the others off the other side.
            const Vec2 step = screen.Contains(target.Point) ? way * 0.5f : way * 0.8f;
            _screen.Hand().Drag(middle, middle + step, 0.5f);
            _screen.Pause(0.3f, 0.6f);
            return true;
        }
    return false;
}

bool FloorChores::SpinAMachine() {
    // The player's own finger pays most while the floor is empty of gamblers.
    if (GamblerCount() > 6 && _screen.Chance().Value() < 0.8f)
        return false;
    std::vector<const PressTarget*> machines;
    for (const PressTarget& target : _screen.Targets())
        if (target.Id.starts_with("machine.") && target.Pressable)
            machines.push_back(&target);
    if (machines.empty())
        return false;
    _screen.Tap(PressTarget(*machines[_screen.Chance().Range(0, static_cast<int>(machines.size()))]));
    _screen.Pause(0.6f, 1.4f);
    return true;
}

} // namespace velmora::playtest::autoplay
