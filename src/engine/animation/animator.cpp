/*
 * Plays the states of an animation set on a scene object and the descendants that its tracks name.
 * The constructor resolves each target to a piece, makes one binding for each pair of piece and
 * channel, and fills a table that gives the track of each state for each binding. On each update
 * the transitions are followed, time is advanced with its events, and the pose is gathered from
 * the bindings and written to the pieces. Listeners run in the middle of this and may play another
 * state or destroy the object, so every entry into a state is counted and checked after each call.
 */
#include "engine/animation/animator.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"
#include "engine/math/math.hpp"
#include "engine/render/sprite_renderer.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Many passes in one frame only happen to a very short loop on a very long frame; past this many, time is dropped.
constexpr int kMaxPassesPerFrame = 64;

// These channels take their target at once, since a blend between two pictures or between on and
// off has no meaning.
bool IsDiscrete(AnimationChannel channel) {
    return channel == AnimationChannel::Active || channel == AnimationChannel::Sprite;
}

} // namespace

// One object that the tracks move, with its pose at the time the animator was added.
struct Animator::Piece {
    // Handles, because a piece may be destroyed while the animator lives on. They stay empty for a
    // target that was not found.
    Handle<SceneObject> object;
    Handle<SortingGroup> group;
    Handle<WorldDrawable> drawable;
    Handle<SpriteRenderer> sprite;
    // The rest values are read once, in the constructor. Later poses are built on them, not on
    // what the piece shows by then.
    Vec2 restScale{1.f, 1.f};
    float restAlpha = 1.f;
    Color restFlash = Color::Clear();
    bool restActive = true;
    Sprite restSprite;
    // The offsets last added, taken back before new ones go on, so that whoever else moves the piece is not undone.
    Vec2 addedOffset;
    float addedTurn = 0.f;
    // Empty until the first write, so the first pose writes these even when they equal the rest
    // pose. The offsets above start at zero instead, and a zero offset is not written.
    std::optional<Vec2> appliedScale;
    std::optional<float> appliedAlpha;
    std::optional<float> appliedFlash;

    // Gathered from the bindings on each pose.
    Vec2 offset;
    float turn = 0.f;
    Vec2 scale{1.f, 1.f};
    float alpha = 1.f;
    float flash = 0.f;
    // One bit for each channel that has a binding. A channel without its bit is left alone on this
    // piece.
    std::uint32_t channels = 0;
};

// One channel of one piece, shared by all states. Its index in _bindings is also the column of its
// track in every row of _tracks.
struct Animator::Binding {
    std::size_t piece = 0;
    AnimationChannel channel = AnimationChannel::X;
    // The value shown, and the one that the blend started from.
    float value = 0.f;
    float from = 0.f;
    Sprite picture;
    // What was last written to the object, used for Active here and for Sprite below. Empty before
    // the first pose.
    std::optional<float> applied;
    std::optional<Sprite> appliedPicture;
};

Animator::Animator(SceneObject& object, std::string_view setName)
    : Animator(object, LoadData<AnimationSet>("animations/" + std::string(setName))) {}

Animator::Animator(SceneObject& object, const AnimationSet& set) : Component(object), _set(set) {
    for (const auto& [name, value] : _set.Parameters)
        _parameters.emplace(name, Parameter{value, false});

    // Remembers the piece of each target, so that a target used by many tracks is looked up, and
    // reported if missing, just once.
    std::vector<std::optional<std::size_t>> pieceOfTarget(_set.Targets.size());
    const auto pieceFor = [&](std::size_t target) {
        if (pieceOfTarget[target])
            return *pieceOfTarget[target];
        const std::string& name = _set.Targets[target];
        SceneObject* found = name.empty() ? &object : object.Find(name);
        if (!found)
            Log::Error(fmt::format("The animator of '{}' finds no piece named '{}'", object.Name(), name));
        // A missing target still gets a piece with empty handles. Its bindings keep valid indices
        // and the pose skips it when writing.
        Piece& piece = _pieces.emplace_back();
        if (found) {
            piece.object = *found;
            piece.group = found->Get<SortingGroup>();
            piece.drawable = found->Get<WorldDrawable>();
            piece.sprite = found->Get<SpriteRenderer>();
            piece.restScale = found->LocalScale();
            piece.restActive = found->IsActiveSelf();
            // The group goes before the drawable, as it does in ApplyPose. The rest values must
            // come from the same place that the pose writes to.
            if (piece.group) {
                piece.restAlpha = piece.group->Tint.a;
                piece.restFlash = piece.group->Flash;
            } else if (piece.drawable) {
                piece.restAlpha = piece.drawable->Tint.a;
                piece.restFlash = piece.drawable->Flash;
            }
            if (piece.sprite)
                piece.restSprite = piece.sprite->GetSprite();
        }
        pieceOfTarget[target] = _pieces.size() - 1;
        return _pieces.size() - 1;
    };

    // Every state needs its row before the first binding is added, because each new binding
    // appends a column to all rows.
    _tracks.resize(_set.States.size());
    for (std::size_t stateIndex = 0; stateIndex < _set.States.size(); ++stateIndex) {
        for (const AnimationTrack& track : _set.States[stateIndex].Tracks) {
            const std::size_t piece = pieceFor(track.Target);
            auto binding = std::ranges::find_if(_bindings, [&](const Binding& existing) {
                return existing.piece == piece && existing.channel == track.Channel;
            });
            if (binding == _bindings.end()) {
                binding = _bindings.insert(_bindings.end(), Binding{.piece = piece, .channel = track.Channel});
                // Null means that the state has no track for this binding, which then returns to
                // the rest pose.
                for (auto& tracks : _tracks)
                    tracks.push_back(nullptr);
            }
            // The table points at the tracks inside the set, so its states must not be changed
            // while the animator uses them. If one state has two tracks for the same piece and
            // channel, the later one stands.
            _tracks[stateIndex][static_cast<std::size_t>(binding - _bindings.begin())] = &track;
        }
    }

    // The rest pose is what a binding shows when no track drives it.
    for (Binding& binding : _bindings) {
        const Piece& piece = _pieces[binding.piece];
        const bool tinted = binding.channel == AnimationChannel::Alpha || binding.channel == AnimationChannel::Flash;
        // A piece that was not found is left out here, as its error has been logged already.
        if (piece.object && ((tinted && !piece.group && !piece.drawable) ||
                             (binding.channel == AnimationChannel::Sprite && !piece.sprite)))
            Log::Warning(fmt::format("The animator of '{}' has nothing on '{}' to take its {} track", object.Name(),
                                     piece.object->Name(), EnumName(binding.channel)));
        // Offsets, turn and flash are added or absent at rest and so start from 0, while scales
        // and alpha multiply the rest values and start from 1. ApplyPose uses the same resting
        // values for a binding without a track.
        switch (binding.channel) {
        case AnimationChannel::X:
        case AnimationChannel::Y:
        case AnimationChannel::Rotation:
        case AnimationChannel::Flash:
            binding.value = 0.f;
            break;
        case AnimationChannel::Active:
            binding.value = piece.restActive ? 1.f : 0.f;
            break;
        case AnimationChannel::Sprite:
            binding.picture = piece.restSprite;
            break;
        default:
            binding.value = 1.f;
        }
    }

    if (const AnimationState* initial = _set.Find(_set.Default)) {
        Enter(*initial, 0.f);
        // The first pose is shown in full at once, as there is no earlier pose to melt from.
        _blendLeft = _blendSeconds = 0.f;
        ApplyPose();
    }
}

Animator::~Animator() = default;

// 0 without a state. A state that has ended without a Next stays at 1, and a loop drops back to 0
// on each round.
float Animator::NormalizedTime() const {
    return _state && _state->Length > 0.f ? _time / _state->Length : 0.f;
}

// Starts the state again even if it is the current one; Switch leaves it running. With a fraction
// of 0.5, a state of 0.4 seconds starts at 0.2: events before that are skipped, and one at exactly
// 0.2 is still raised. An unknown name is logged and the current state goes on.
void Animator::Play(std::string_view state, float startFraction) {
    const AnimationState* found = _set.Find(state);
    if (!found) {
        Log::Error(fmt::format("The animator of '{}' has no state '{}'", Object().Name(), state));
        return;
    }
    Enter(*found, Clamp01(startFraction) * found->Length);
    if (IsAlive())
        ApplyPose();
}

void Animator::Switch(std::string_view state) {
    if (CurrentState() != state)
        Play(state);
}

bool Animator::HasState(std::string_view state) const {
    return _set.Find(state) != nullptr;
}

std::string_view Animator::CurrentState() const {
    return _state ? std::string_view(_state->Name) : std::string_view();
}

// A name that the set does not list is added as a new parameter.
void Animator::SetFloat(std::string_view parameter, float value) {
    ParameterNamed(parameter).value = value;
}

// Unlike the setters, this adds nothing: an unknown name just reads as 0.
float Animator::GetFloat(std::string_view parameter) const {
    const auto found = _parameters.find(parameter);
    return found == _parameters.end() ? 0.f : found->second.value;
}

// The trigger stays at 1 until a transition that tests it is taken, so it can wait through several
// states. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view parameter) {
    Parameter& trigger = ParameterNamed(parameter);
    trigger.value = 1.f;
    trigger.isTrigger = true;
}

void Animator::Update() {
    if (!_state)
        return;
    // Real time is capped here, so that a long stall does not run through a whole animation in one
    // step.
    const float delta = UseRealTime ? std::min(Time::RealDelta(), Time::kMaxDelta) : Time::Delta();
    FollowTransitions();
    // After the transitions, so that a change shows some motion in its own frame.
    _blendLeft = std::max(0.f, _blendLeft - delta);
    // The rate affects the state's time but not the blend above. With a speed parameter of 0 the
    // state stands still while its blend still completes.
    float rate = Speed;
    if (!_state->SpeedParameter.empty())
        rate *= ParameterNamed(_state->SpeedParameter).value;
    // A negative rate counts as 0, since Advance can only move forwards through the events.
    Advance(delta * std::max(rate, 0.f));
    if (IsAlive())
        ApplyPose();
}

// Makes a state current without writing a pose; the caller does that afterwards. The blend starts
// from the values shown now, so breaking off a blend halfway continues from the mixed pose without
// a jump.
void Animator::Enter(const AnimationState& state, float time) {
    for (Binding& binding : _bindings)
        binding.from = binding.value;
    // The length of the blend comes from the state that is entered, not from the one that is left.
    _blendSeconds = _blendLeft = _state ? state.Blend : 0.f;
    _state = &state;
    _time = time;
    // A marker at the very start is raised by the first advance.
    _nextEvent = static_cast<std::size_t>(
        std::ranges::lower_bound(state.Events, time, {}, &std::pair<float, std::string>::first) - state.Events.begin());
    _finished = false;
    // Advance compares this count rather than the state, as a listener may play the same state
    // again.
    ++_entries;
}

// Takes at most one transition for each call, the first in the set's order that applies. The next
// one is judged on the following update, from the new state.
void Animator::FollowTransitions() {
    for (const AnimationSet::Transition& transition : _set.Transitions) {
        // A transition from any state is skipped once its target is current; otherwise a condition
        // that stays true would restart that state on every frame. One with a named From may lead
        // back to the same state.
        if (transition.From.empty() ? transition.To == _state->Name : transition.From != _state->Name)
            continue;
        Parameter& parameter = ParameterNamed(transition.Parameter);
        // For "!Walking", a value of 1 makes both sides true and the transition is skipped, while
        // a value of 0 lets it through.
        if ((parameter.value != 0.f) == transition.Negated)
            continue;
        // Taking the transition uses up the trigger. A negated condition holds when the value is 0
        // already, so it has nothing to use up.
        if (parameter.isTrigger && !transition.Negated)
            parameter.value = 0.f;
        if (const AnimationState* target = _set.Find(transition.To))
            Enter(*target, 0.f);
        return;
    }
}

// Moves time on, raising events and passing into loops or next states until the seconds are spent.
// A loop of 0.4 seconds that stands at 0.3 and gets 0.25 spends 0.1 up to its end, starts over and
// stops at 0.15.
void Animator::Advance(float seconds) {
    unsigned entries = _entries;
    for (int pass = 0; pass < kMaxPassesPerFrame; ++pass) {
        const AnimationState& state = *_state;
        seconds = std::max(seconds, 0.f);
        const float reach = std::min(_time + seconds, state.Length);
        // Taken off before the events run, because they move _time.
        seconds -= reach - _time;
        while (_nextEvent < state.Events.size() && state.Events[_nextEvent].first <= reach) {
            // A listener that asks for the time sees that of the event, not the end of the step.
            _time = state.Events[_nextEvent].first;
            // The cursor moves on before the listener is called. If the listener plays a state,
            // the cursor that Enter sets is therefore not disturbed.
            OnEvent(state.Events[_nextEvent++].second);
            // The listener destroyed the object or played another state: what it did stands.
            if (!IsAlive() || _entries != entries)
                return;
        }
        _time = reach;
        // A finished state rests at its full length, so without the second test OnFinished would
        // be raised again on every update.
        if (reach < state.Length || _finished)
            return;

        // The events start over with the time. An event at the end and one at 0 are both raised in
        // the update that crosses the seam.
        if (state.Loop) {
            _time = 0.f;
            _nextEvent = 0;
        } else {
            // Raised before Next is followed, so a listener that plays another state takes
            // precedence over it.
            OnFinished(state.Name);
            if (!IsAlive() || _entries != entries)
                return;
            const AnimationState* next = state.Next.empty() ? nullptr : _set.Find(state.Next);
            if (!next) {
                _finished = true;
                return;
            }
            // The seconds left over go on in the next state, still at the rate worked out for the
            // state that has ended.
            Enter(*next, 0.f);
            // This entry is the method's own and must not be taken for one made by a listener in
            // the next pass.
            entries = _entries;
        }
    }
}

// Works in two steps: first the bindings are blended and gathered into their pieces, then the
// pieces are written where something has changed. Gathering comes first because several channels
// share one position or scale.
void Animator::ApplyPose() {
    // Works because _state points into the set's own vector, and the rows of _tracks follow the
    // same order.
    const auto stateIndex = static_cast<std::size_t>(_state - _set.States.data());
    const std::vector<const AnimationTrack*>& tracks = _tracks[stateIndex];
    // Eased, so that the melt starts and lands softly.
    const float weight = _blendSeconds > 0.f ? ApplyEase(Ease::InOutSine, 1.f - _blendLeft / _blendSeconds) : 1.f;

    // The scales below are multiplied into the piece, so each pose must start from 1 or they would
    // build up from frame to frame.
    for (Piece& piece : _pieces) {
        piece.offset = {};
        piece.turn = 0.f;
        piece.scale = {1.f, 1.f};
        piece.alpha = 1.f;
        piece.flash = 0.f;
        piece.channels = 0;
    }
    for (std::size_t index = 0; index < _bindings.size(); ++index) {
        Binding& binding = _bindings[index];
        Piece& piece = _pieces[binding.piece];
        const AnimationTrack* track = tracks[index];
        const auto channel = binding.channel;
        if (channel == AnimationChannel::Sprite) {
            // Without a track the picture from the rest pose comes back.
            binding.picture = track ? track->KeyAt(_time).Picture : piece.restSprite;
        } else {
            float target = 0.f;
            if (track)
                target = track->ValueAt(_time);
            else if (channel == AnimationChannel::Active)
                target = piece.restActive ? 1.f : 0.f;
            else if (channel != AnimationChannel::X && channel != AnimationChannel::Y &&
                     channel != AnimationChannel::Rotation && channel != AnimationChannel::Flash)
                target = 1.f;
            // Halfway through a blend of 0.08 seconds, with 0.04 left, the weight is 0.5 and the
            // value lies midway between the old and the new. The result is also what the next
            // Enter blends from.
            binding.value = IsDiscrete(channel) ? target : Lerp(binding.from, target, weight);
        }
        // Set even when the current state has no track for the channel, so that the return to rest
        // is written too.
        piece.channels |= 1u << static_cast<unsigned>(channel);
        switch (channel) {
        case AnimationChannel::X:
            piece.offset.x = binding.value;
            break;
        case AnimationChannel::Y:
            piece.offset.y = binding.value;
            break;
        case AnimationChannel::Rotation:
            piece.turn = binding.value;
            break;
        case AnimationChannel::Scale:
            // The three scale channels combine: a Scale of 2 with a ScaleX of 0.5 gives 1 across
            // and 2 up.
            piece.scale = piece.scale * binding.value;
            break;
        case AnimationChannel::ScaleX:
            piece.scale.x *= binding.value;
            break;
        case AnimationChannel::ScaleY:
            piece.scale.y *= binding.value;
            break;
        case AnimationChannel::Alpha:
            piece.alpha = binding.value;
            break;
        case AnimationChannel::Flash:
            piece.flash = binding.value;
            break;
        case AnimationChannel::Active:
        case AnimationChannel::Sprite:
            break;
        }
    }

    // True if the piece has a binding for at least one of the channels.
    const auto has = [](const Piece& piece, std::initializer_list<AnimationChannel> channels) {
        return std::ranges::any_of(channels, [&](AnimationChannel channel) {
            return piece.channels & (1u << static_cast<unsigned>(channel));
        });
    };
    // Each channel is written only when the animation changes it, so that the game may set a piece while it rests.
    for (Binding& binding : _bindings) {
        Piece& piece = _pieces[binding.piece];
        SceneObject* object = piece.object.Get();
        if (!object)
            continue;
        // An empty optional differs from every value, so the first pose writes the active state
        // whatever it is.
        if (binding.channel == AnimationChannel::Active && binding.applied != binding.value) {
            object->SetActive(binding.value >= 0.5f);
            binding.applied = binding.value;
        } else if (binding.channel == AnimationChannel::Sprite && piece.sprite &&
                   binding.appliedPicture != binding.picture) {
            piece.sprite->SetSprite(binding.picture);
            binding.appliedPicture = binding.picture;
        }
    }
    for (Piece& piece : _pieces) {
        SceneObject* object = piece.object.Get();
        if (!object)
            continue;
        if (has(piece, {AnimationChannel::X, AnimationChannel::Y}) && piece.offset != piece.addedOffset) {
            // The last offset is exchanged for the new one. A piece at 5 with an offset of 1
            // stands at 6; if the game moves it to 8 and the offset becomes 3, it goes to 8 - 1 +
            // 3 = 10.
            object->SetLocalPosition(object->LocalPosition() - piece.addedOffset + piece.offset);
            piece.addedOffset = piece.offset;
        }
        if (has(piece, {AnimationChannel::Rotation}) && piece.turn != piece.addedTurn) {
            object->SetLocalRotation(object->LocalRotation() - piece.addedTurn + piece.turn);
            piece.addedTurn = piece.turn;
        }
        if (has(piece, {AnimationChannel::Scale, AnimationChannel::ScaleX, AnimationChannel::ScaleY}) &&
            piece.appliedScale != piece.scale) {
            // Set from the rest scale rather than exchanged like the position, so a scale that the
            // game has set is replaced when the animated scale next changes.
            object->SetLocalScale(piece.restScale * piece.scale);
            piece.appliedScale = piece.scale;
        }
        Color* tint = piece.group ? &piece.group->Tint : piece.drawable ? &piece.drawable->Tint : nullptr;
        Color* flash = piece.group ? &piece.group->Flash : piece.drawable ? &piece.drawable->Flash : nullptr;
        // Touches the alpha alone and leaves the colour as the game has set it. A rest alpha of
        // 0.5 with an animated 0.5 gives 0.25.
        if (tint && has(piece, {AnimationChannel::Alpha}) && piece.appliedAlpha != piece.alpha) {
            tint->a = piece.restAlpha * piece.alpha;
            piece.appliedAlpha = piece.alpha;
        }
        // The animated value becomes the alpha of the flash colour, clamped to between 0 and 1, so
        // an ease that overshoots does no harm.
        if (flash && has(piece, {AnimationChannel::Flash}) && piece.appliedFlash != piece.flash) {
            // A flash with no colour of its own is white.
            const Color base = piece.restFlash.a > 0.f ? piece.restFlash : Color::White();
            *flash = base.WithAlpha(Clamp01(piece.flash));
            piece.appliedFlash = piece.flash;
        }
    }
}

// Adds an unknown name with the value 0 and no trigger, so callers get a parameter that they can
// write to in every case.
Animator::Parameter& Animator::ParameterNamed(std::string_view name) {
    auto found = _parameters.find(name);
    if (found == _parameters.end())
        found = _parameters.emplace(std::string(name), Parameter{}).first;
    return found->second;
}

} // namespace velmora
