// The states of an animator and the transitions between them, as read from data.
//
// {"Default": "Idle", "Parameters": {"Walking": 0, "Pace": 1},
//  "States": {"Idle": {"Length": 1, "Loop": true, "Tracks": {"Body.Y": [[0, 0], [0.5, 0.1, "OutQuad"], [1, 0]]}},
//             "Hop": {"Length": 0.4, "Next": "Idle", "Blend": 0, "SpeedParameter": "Pace", "Events": [[0.2, "Land"]]}},
//  "Transitions": [{"From": "Idle", "To": "Hop", "When": "Walking"}, {"To": "Idle", "When": "!Walking"}]}
//
// A track is "<descendant>.<channel>", or a bare channel for the animator's own object. Its keys are [seconds, value]
// with the ease that leads to them (InOutSine unless named); a lone value holds for the whole state.
#pragma once

#include "engine/render/sprite.hpp"
#include "engine/tween/ease.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// X, Y and Rotation are added to the rest pose and the scales multiply it. Alpha and Flash go to the object's sorting
// group, or else its drawable. Sprite (an address) and Active (0 or 1) jump from key to key.
enum class AnimationChannel { X, Y, Rotation, Scale, ScaleX, ScaleY, Alpha, Flash, Active, Sprite };

struct AnimationTrack {
    struct Key {
        float Time = 0.f;
        float Value = 0.f;
        Ease Easing = Ease::InOutSine;
        Sprite Picture;
    };

    const Key& KeyAt(float time) const;
    float ValueAt(float time) const;

    // An index into the set's Targets.
    std::size_t Target = 0;
    AnimationChannel Channel = AnimationChannel::X;
    std::vector<Key> Keys;
};

struct AnimationState {
    std::string Name;
    float Length = 1.f;
    bool Loop = false;
    // The seconds over which the pose before melts into this one.
    float Blend = 0.08f;
    std::string Next;
    std::string SpeedParameter;
    std::vector<AnimationTrack> Tracks;
    std::vector<std::pair<float, std::string>> Events;
};

struct AnimationSet {
    struct Transition {
        // Empty for any other state.
        std::string From;
        std::string To;
        std::string Parameter;
        bool Negated = false;
    };

    const AnimationState* Find(std::string_view name) const;
    void Read(const DataNode& node);

    std::string Default;
    std::map<std::string, float> Parameters;
    std::vector<std::string> Targets;
    std::vector<AnimationState> States;
    std::vector<Transition> Transitions;
};

} // namespace velmora
