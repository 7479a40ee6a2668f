// The drawn body of a gambler or special character: its pieces, its animator, and which way it faces.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <string>
#include <string_view>

namespace velmora {

class AnimationAudioBridge;
class Animator;
class SortingGroup;
class SpriteRenderer;

enum class BodyFacing { Front, Back, Right, Left };

// The animator takes floats "Walk_X", "Walk_Y" (the facing) and "Velocity" (above 0 walks), the trigger "Spin", the
// bools "Tired" and "Sleeping" and the triggers "Poop", "Poked", "WakeUp" and "Cheer". Its states are "Idle",
// "Walk", "Spin", "Tired", "Sleep", "Poop", "Poked", "WakeUp" and "Cheer". Its events named "sound:NAME" play NAME.
// Facing up shows the back, left mirrors the right side; asleep, the body faces the viewer whatever its facing.
class GamblerBody : public Component {
public:
    // Add it last, once the pieces and the animator are in place, facing the viewer.
    GamblerBody(SceneObject& object, std::string reference);

    Animator* GetAnimator() const;
    // The torso.
    SpriteRenderer* BodyRenderer() const;
    // Its animations' sounds go through it; switch it off to silence them.
    AnimationAudioBridge* Audio() const;
    // Sorts the whole body as one among the floor's objects.
    SortingGroup* Sorting() const;
    void SetSortingOrder(int order);

    // The skin folder or special name this body was built from.
    const std::string& Reference() const { return _reference; }
    BodyFacing Facing() const { return _facing; }

    void LateUpdate() override;

private:
    void Face(BodyFacing facing);

    std::string _reference;
    BodyFacing _facing = BodyFacing::Front;
    Handle<Animator> _animator;
    Handle<SceneObject> _aura;
    Handle<SpriteRenderer> _auraPing;
    float _auraScale = 1.f;
    float _auraTime = 0.f;
    float _auraSpin = 0.f;
    float _auraPulse = 0.f;
    float _auraPingSeconds = 1.f;
};

// Builds the body named by a skin's BodyTemplateReference (or "whale", "gorvak", "pit_boss", "cheater") as a child of
// the parent, its feet on the parent's origin. An unknown reference logs a warning and builds the first skin's body.
// Special bodies carry a child "Aura" that their owner shows and hides, hidden at first but for the whale's, which is
// part of its look, and the pit boss's "Aura" a ping of its own inside it; the cheater's also "Snatch".
GamblerBody& BuildGamblerBody(SceneObject& parent, std::string_view bodyTemplateReference);

} // namespace velmora
