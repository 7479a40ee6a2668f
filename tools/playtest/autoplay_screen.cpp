#include "playtest/autoplay_screen.hpp"

#include "core/states/state_manager.hpp"

#include <fmt/format.h>

namespace velmora::playtest::autoplay {

void Screen::Look() {
    _rig.Running();
    _targets = PressTargets::Current().Collect();
    const StateManager* states = StateManager::TryInstance();
    _state = states ? states->GetCurrentStateName() : std::string();
}

const PressTarget* Screen::Find(std::string_view id) const {
    const PressTarget* best = nullptr;
    for (const PressTarget& target : _targets)
        if (target.Id == id && (!best || (target.Pressable && !best->Pressable)))
            best = &target;
    return best;
}

bool Screen::TapIfThere(std::string_view id) {
    const PressTarget* target = Find(id);
    if (!target || !target->Pressable)
        return false;
    Tap(*target);
    return true;
}

void Screen::Tap(const PressTarget& target) {
    const Vec2 point = target.Point;
    _lastPress = fmt::format("{} at {:.0f},{:.0f} in {}", target.Id, point.x, point.y, _state);
    _hands.Tap(point);
    Look();
}

void Screen::CloseHub() {
    // Escape only while the HUD can be pressed: while the screen powers back up after a reboot it would open the
    // pause under the power-up, and the pause holds the clock that the power-up runs on.
    const PressTarget* pause = Find("hud.pause");
    if (!TapIfThere("hub.close") && pause && pause->Pressable)
        _hands.Press(Key::Escape);
    Pause();
}

void Screen::Pause(float least, float most) {
    _rig.Step(Rig::Frames(_random.Range(least, most)));
}

} // namespace velmora::playtest::autoplay
