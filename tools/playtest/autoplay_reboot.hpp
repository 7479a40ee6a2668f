// When the autoplay reboots, and what it buys in the skill tree between one floor and the next.
#pragma once

#include "core/utility/money.hpp"

#include <map>
#include <string>

namespace velmora::playtest::autoplay {

class Report;
class Screen;
class ShopNavigator;

class Reboots {
public:
    Reboots(Screen& screen, ShopNavigator& shop, Report& report) : _screen(screen), _shop(shop), _report(report) {}

    // Once this floor has given what it is going to; never while VIP tokens are left to pick up.
    bool Wanted(bool tokensLeft);
    // One step towards the reboot's button, or its press; false when it cannot be reached now.
    bool Go();
    // One press in the tree: the cheapest node that can be bought, then the way back to the floor.
    void ActInTree();
    // True once, on the first look after the tree has closed.
    bool LeftTree(const std::string& state);

private:
    Screen& _screen;
    ShopNavigator& _shop;
    Report& _report;
    Money _minedSeen = -1;
    double _minedAt = 0.;
    double _lastRebootEnd = 0.;
    std::map<int, int> _nodeTries; // presses spent on each node in this tree
    bool _rebootCounted = false;   // this reboot's, while its tree is open
    bool _inTree = false;
};

} // namespace velmora::playtest::autoplay
