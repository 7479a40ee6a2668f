// Invites a newcomer's first press: a glove that taps on the machine and a ring of light that ripples round its foot,
// for as long as no machine of the casino has ever spun. It goes with the first spin and never comes back.
#pragma once

#include "engine/scene/scene_object.hpp"

namespace velmora {

class SlotMachine;
class SpriteRenderer;

class FirstPressHint : public Component {
public:
    FirstPressHint(SceneObject& object, SlotMachine& machine);

    // On screen, or on its way off.
    bool IsShown() const { return _root != nullptr; }

    void Update() override;

private:
    void OnCreate() override;
    void Build();
    // Plays the pieces off, then removes them.
    void Dismiss();

    SlotMachine& _machine;
    SceneObject* _root = nullptr;
    SpriteRenderer* _pool = nullptr;
    SpriteRenderer* _ring = nullptr;
    SpriteRenderer* _hand = nullptr;
    float _time = 0.f;
    // Counts down while the pieces play off; below 0 while they are still inviting.
    float _leaving = -1.f;
};

} // namespace velmora
