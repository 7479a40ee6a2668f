// How the autoplay spends poop and uses the poop shop's skills: the active skills as they come off cooldown,
// boosters, and now and then a few goes on the Mucko machine.
#pragma once

namespace velmora::playtest::autoplay {

class Report;
class Screen;
class ShopNavigator;

class PoopShop {
public:
    PoopShop(Screen& screen, ShopNavigator& shop, Report& report) : _screen(screen), _shop(shop), _report(report) {}

    // Each of these is false when it did nothing.
    bool UseSkill();
    bool Visit();
    // One press or wait on the Mucko machine's screen.
    void PlayMucko();

private:
    Screen& _screen;
    ShopNavigator& _shop;
    Report& _report;
    double _lastSkill = 0.;
    double _lastVisit = 0.;
    double _lastMuckoVisit = 0.;
    int _muckoSpinsLeft = 0;
};

} // namespace velmora::playtest::autoplay
