// Finds and presses what buys: the side hub's windows and tabs, and an offer's row in a list that may have to be
// scrolled and unfolded to show it, as a player reads the shop.
#pragma once

#include "engine/math/vector.hpp"
#include "playtest/autoplay_income.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {
struct PressTarget;
}

namespace velmora::playtest::autoplay {

class Report;
class Screen;

class ShopNavigator {
public:
    ShopNavigator(Screen& screen, Report& report) : _screen(screen), _report(report) {}

    // Opens the hub on the tab (`Items`, `Upgrades`, `Prestige`, `Poop`); false when it shows it already, or when the
    // hub or the tab cannot be pressed.
    bool OpenTab(std::string_view tab);
    // One press or turn of the wheel towards the offer's row, the purchase once it shows; false when the shop is not
    // open on the offer's tab, or the row cannot be found, which leaves the offer out for a while.
    bool Buy(const Offer& offer);
    // Not shown or not sold lately: tried again later.
    bool Blocked(const Offer& offer) const;
    // One step towards the end-game machine at the foot of the items, or its press; false when the items cannot be
    // opened.
    bool OpenEndGame();

private:
    // The rows of the shop's list on screen, and a turn of the wheel over them; false when nothing moved.
    std::vector<Vec2> ListRows() const;
    bool ScrollList(float steps);
    void ListMiddle();
    // Which way to scroll the shop for the offer's row, or nothing when a press was made instead.
    std::optional<float> WayToRow(const Offer& offer, const PressTarget* row);
    // Leaves the offer out for a few minutes, and says so; false.
    bool GiveUp(const Offer& offer);

    Screen& _screen;
    Report& _report;
    std::map<std::pair<bool, int>, double> _blocked; // (is item, id) -> when to try again
    std::optional<Offer> _shopping;
    int _shopSteps = 0;
    bool _headerTapped = false;
    bool _readingDown = false; // the target's group header has been passed: its row is further down
    float _listMiddle = 0.f;
    std::string _lastRow; // the shop's row pressed last
};

} // namespace velmora::playtest::autoplay
