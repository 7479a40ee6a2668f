// Plays the states of data/animations/<name>.json on an object and its named descendants.
#pragma once

#include "engine/animation/animation_set.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Once a frame, before time moves on, the first transition whose parameter holds (not zero, or zero when negated) is
// taken; one from no particular state leaves from any state but its own target. A channel is written only when the
// animation changes it, so the game may set a piece that the present state leaves alone.
class Animator : public Component {
public:
    // Add it once the pieces are in place: their pose at that moment is the rest pose that the tracks work from.
    Animator(SceneObject& object, std::string_view setName);
    Animator(SceneObject& object, const AnimationSet& set);
    ~Animator() override;

    // Starts the state from its beginning, or from a fraction of its length.
    void Play(std::string_view state, float startFraction = 0.f);
    // Does nothing when that state is already on.
    void Switch(std::string_view state);
    bool HasState(std::string_view state) const;
    std::string_view CurrentState() const;
    // A state that neither loops nor has a Next has reached its end.
    bool IsFinished() const { return _finished; }
    // How far the present state has played: 0 at its start, 1 at its end.
    float NormalizedTime() const;
    // While the pose before still melts into the present state's.
    bool IsInTransition() const { return _blendLeft > 0.f; }

    void SetFloat(std::string_view parameter, float value);
    void SetBool(std::string_view parameter, bool value) { SetFloat(parameter, value ? 1.f : 0.f); }
    // 0 for a parameter that was never set and has no default.
    float GetFloat(std::string_view parameter) const;
    // Holds until a transition uses it.
    void SetTrigger(std::string_view parameter);

    void Update() override;

    float Speed = 1.f;
    bool UseRealTime = false;
    // Each marker of a state is raised once a pass, however long the frame. A listener that plays another state or
    // destroys the object ends the frame's advance there.
    Event<std::string_view> OnEvent;
    // With the name of a state that does not loop.
    Event<std::string_view> OnFinished;

private:
    struct Piece;
    struct Binding;
    struct Parameter {
        float value = 0.f;
        bool isTrigger = false;
    };

    void Enter(const AnimationState& state, float time);
    void FollowTransitions();
    void Advance(float seconds);
    void ApplyPose();
    Parameter& ParameterNamed(std::string_view name);

    const AnimationSet& _set;
    std::vector<Piece> _pieces;
    std::vector<Binding> _bindings;
    // For each state of the set, the track that drives each binding, or null.
    std::vector<std::vector<const AnimationTrack*>> _tracks;
    std::map<std::string, Parameter, std::less<>> _parameters;
    const AnimationState* _state = nullptr;
    float _time = 0.f;
    float _blendLeft = 0.f;
    float _blendSeconds = 0.f;
    std::size_t _nextEvent = 0;
    // Counts entries, so that a listener's Play can be told from inside Advance.
    unsigned _entries = 0;
    bool _finished = false;
};

} // namespace velmora
