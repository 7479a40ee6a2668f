// What the autoplay does on the floor itself: sweeps up coins under the cursor, goes after VIP tokens out of reach,
// drags the view to sleepers that a press cannot reach, and spins a machine by hand.
#pragma once

#include "core/utility/money.hpp"

namespace velmora {
struct Vec2;
}

namespace velmora::playtest::autoplay {

class Screen;

class FloorChores {
public:
    explicit FloorChores(Screen& screen) : _screen(screen) {}

    // The VIP tokens alone, or the other coins; false when nothing was done.
    bool SweepCoins(bool ramOnly);
    // Drags the view towards a sleeping gambler that a press cannot reach; false when there is none.
    bool WakeSleeperOutOfView();
    bool SpinAMachine();
    // VIP tokens that the cursor can reach, or that going after still brings in: a reboot waits for them.
    bool TokensLeft() const;
    // After a reboot every token lies on a new floor.
    void NewFloor();

private:
    bool NearProp(Vec2 point, bool gamblersToo) const;

    Screen& _screen;
    bool _ramInReach = false;
    bool _ramOutOfReach = false; // under the shop or off the view
    Money _ramAtChase = 0;       // the RAM held at the last go after such a token
    int _hiddenAtChase = 0;      // and how many lay out of reach then
    int _ramChases = 0;          // goes after an out-of-reach token since one last came in
    double _lastRamChase = 0.;
    double _lastSleeperChase = 0.;
};

} // namespace velmora::playtest::autoplay
