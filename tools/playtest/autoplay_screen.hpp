// What the autoplay sees of the game and the hands it presses with: one of each, shared by all its parts.
#pragma once

#include "engine/input/press_targets.hpp"
#include "engine/math/random.hpp"
#include "engine/math/vector.hpp"
#include "engine/time.hpp"
#include "playtest/hands.hpp"
#include "playtest/rig.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::playtest::autoplay {

// The player's time: the game's own clock stands still under a lesson or the pause.
inline double Now() {
    return Time::RealNow();
}

class Screen {
public:
    explicit Screen(const Options& options) : _rig(options), _hands(_rig), _random(options.Seed) {}

    Rig& Game() { return _rig; }
    Hands& Hand() { return _hands; }
    // The one source of the player's chance, so that a seed plays the same game.
    RandomGenerator& Chance() { return _random; }
    Vec2 Size() const { return _rig.ScreenSize(); }

    // Reads again what can be pressed and which state the game is in.
    void Look();
    const std::vector<PressTarget>& Targets() const { return _targets; }
    const std::string& StateName() const { return _state; }
    // The side hub's open window (`Items`, `Prestige` ...) or "closed".
    std::string Hub() { return _rig.State()["hub"].As<std::string>(); }
    // By its button, or by Escape while the HUD can be pressed.
    void CloseHub();

    // Of several with this id, a pressable one.
    const PressTarget* Find(std::string_view id) const;
    bool TapIfThere(std::string_view id);
    // Looks again after the press, which replaces what Targets() held: a target of it is passed as a copy.
    void Tap(const PressTarget& target);
    void Pause(float least = 0.5f, float most = 1.5f);
    // For a failure to name; the presses not made through Tap tell it themselves.
    void NotePress(std::string press) { _lastPress = std::move(press); }
    const std::string& LastPress() const { return _lastPress; }

    // A dialog that the last press asks for is confirmed for a few seconds; any other is taken back.
    void ExpectDialog() { _expectDialogUntil = Now() + 3.; }
    bool DialogExpected() const { return Now() < _expectDialogUntil; }
    void ForgetDialog() { _expectDialogUntil = 0.; }

private:
    Rig _rig;
    Hands _hands;
    RandomGenerator _random;
    std::vector<PressTarget> _targets;
    std::string _state;
    std::string _lastPress;
    double _expectDialogUntil = 0.;
};

} // namespace velmora::playtest::autoplay
