/*
 * Reads an animation set from a data node and samples its tracks at a given time. Read takes the
 * parameters first, then the states with their tracks and events, then the default state and the
 * transitions, because each step is checked against names gathered before it. The sampling in
 * KeyAt and ValueAt does no checks of its own: it relies on keys that are sorted by time and
 * number at least one, which ReadKeys requires.
 */
#include "engine/animation/animation_set.hpp"

#include "engine/data/data_node.hpp"
#include "engine/math/math.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// A misspelt field is reported at its own node instead of quietly leaving the default in place.
void RequireKnownMembers(const DataNode& node, std::initializer_list<std::string_view> known) {
    for (const auto& [key, member] : node.Members())
        member.Require(std::ranges::find(known, key) != known.end(), "is not a known field");
}

// These channels hold a key's value until the next key, with nothing in between.
bool IsDiscrete(AnimationChannel channel) {
    return channel == AnimationChannel::Active || channel == AnimationChannel::Sprite;
}

// Fills just the picture or the number. Time and Easing keep their defaults until ReadKeys sets
// them, so a lone value becomes a key at 0 seconds.
AnimationTrack::Key ReadKeyValue(const DataNode& node, AnimationChannel channel) {
    AnimationTrack::Key key;
    if (channel == AnimationChannel::Sprite) {
        node.Require(node.IsString(), "expected a sprite's address");
        key.Picture = node.As<Sprite>();
    } else {
        key.Value = node.As<float>();
        node.Require(channel != AnimationChannel::Active || key.Value == 0.f || key.Value == 1.f, "expected 0 or 1");
    }
    return key;
}

std::vector<AnimationTrack::Key> ReadKeys(const DataNode& node, AnimationChannel channel, float length) {
    // A lone value holds for the whole state.
    if (!node.IsArray())
        return {ReadKeyValue(node, channel)};

    std::vector<AnimationTrack::Key> keys;
    for (const DataNode& item : node.Items()) {
        const std::vector<DataNode> parts = item.Items();
        item.Require(parts.size() == 2 || parts.size() == 3, "expected [seconds, value] or [seconds, value, ease]");
        AnimationTrack::Key key = ReadKeyValue(parts[1], channel);
        key.Time = parts[0].As<float>();
        // The small margin lets through a key at the very end that rounding has pushed past it: in
        // a state of 0.4 seconds, 0.40005 passes and 0.401 does not.
        parts[0].Require(key.Time >= 0.f && key.Time <= length + 1e-4f, "lies outside the state's length");
        // Equal times are allowed and make a jump. With [0.5, 1] and [0.5, 3] the value runs
        // towards 1 and is 3 from 0.5 on.
        parts[0].Require(keys.empty() || key.Time >= keys.back().Time, "comes before the key ahead of it");
        if (parts.size() == 3) {
            parts[2].Require(!IsDiscrete(channel), "a channel that jumps takes no ease");
            key.Easing = parts[2].As<Ease>();
        }
        keys.push_back(std::move(key));
    }
    // Sampling takes the first key without asking whether there is one.
    node.Require(!keys.empty(), "needs at least one key");
    return keys;
}

} // namespace

// The latest key at or before the time. Of several keys at one time the last wins, and before the
// first key the first one stands.
const AnimationTrack::Key& AnimationTrack::KeyAt(float time) const {
    const auto after = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    return after == Keys.begin() ? Keys.front() : *(after - 1);
}

// Holds the first value before the first key and the last value after the last. Between [0, 0] and
// [0.5, 0.1, "OutQuad"], a time of 0.25 gives t = 0.5, eased to 0.75, and so 0.075.
float AnimationTrack::ValueAt(float time) const {
    const auto next = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    if (next == Keys.begin())
        return Keys.front().Value;
    if (next == Keys.end())
        return Keys.back().Value;
    const Key& from = *(next - 1);
    if (IsDiscrete(Channel))
        return from.Value;
    // The next key is strictly later than the time and the one before is not, so the span cannot
    // be zero even where keys share a time.
    const float t = InverseLerp(from.Time, next->Time, time);
    return Lerp(from.Value, next->Value, ApplyEase(next->Easing, t));
}

// The pointer leads into States, so it holds until that vector is changed or read again. The
// search is by name in the order of the list.
const AnimationState* AnimationSet::Find(std::string_view name) const {
    const auto found = std::ranges::find(States, name, &AnimationState::Name);
    return found == States.end() ? nullptr : &*found;
}

void AnimationSet::Read(const DataNode& node) {
    RequireKnownMembers(node, {"Default", "Parameters", "States", "Transitions"});
    // Read before the states, whose SpeedParameter must name one of these.
    Parameters = node.Get("Parameters", std::map<std::string, float>{});
    States.clear();
    Targets.clear();
    Transitions.clear();

    const DataNode states = node["States"];
    for (const auto& [name, entry] : states.Members()) {
        RequireKnownMembers(entry, {"Length", "Loop", "Blend", "Next", "SpeedParameter", "Tracks", "Events"});
        AnimationState& state = States.emplace_back();
        state.Name = name;
        // A field that is left out keeps the default that the struct declares.
        state.Length = entry.Get("Length", state.Length);
        state.Loop = entry.Get("Loop", state.Loop);
        state.Blend = entry.Get("Blend", state.Blend);
        state.Next = entry.Get("Next", state.Next);
        state.SpeedParameter = entry.Get("SpeedParameter", state.SpeedParameter);
        // The animator's loop uses up a state's length on each pass, so a length of zero would let
        // it spin without spending any time.
        entry.Require(state.Length >= 0.01f, "needs a Length of at least 0.01 seconds");
        entry.Require(state.Blend >= 0.f, "needs a Blend of 0 or more");
        // A looping state starts over instead of finishing, so its Next would not be reached.
        entry.Require(!state.Loop || state.Next.empty(), "a looping state has no Next");
        if (!state.SpeedParameter.empty())
            entry["SpeedParameter"].Require(Parameters.contains(state.SpeedParameter), "is not a parameter");

        if (const auto tracks = entry.Find("Tracks")) {
            for (const auto& [path, keys] : tracks->Members()) {
                // The channel follows the last dot, so that a piece's own name may hold dots.
                const std::size_t dot = path.rfind('.');
                // "Body.Arm.Y" gives the target "Body.Arm" and the channel "Y". A bare "Y" gives
                // an empty target, which stands for the animator's own object.
                const std::string target = dot == path.npos ? std::string() : path.substr(0, dot);
                const std::string channelName = dot == path.npos ? path : path.substr(dot + 1);
                const auto channel = EnumFromName<AnimationChannel>(channelName);
                if (!channel)
                    keys.Fail(fmt::format("'{}' is not a channel", channelName));
                // Targets are shared by all states, so tracks of one piece get the same index. An
                // index stays right when the vector grows, as a pointer would not.
                auto place = std::ranges::find(Targets, target);
                if (place == Targets.end())
                    place = Targets.insert(Targets.end(), target);

                AnimationTrack& track = state.Tracks.emplace_back();
                track.Target = static_cast<std::size_t>(place - Targets.begin());
                track.Channel = *channel;
                // Needs the state's Length, which has been read and checked above.
                track.Keys = ReadKeys(keys, *channel, state.Length);
            }
        }
        if (const auto events = entry.Find("Events")) {
            for (const DataNode& item : events->Items()) {
                const std::vector<DataNode> parts = item.Items();
                item.Require(parts.size() == 2, "expected [seconds, name]");
                const auto time = parts[0].As<float>();
                parts[0].Require(time >= 0.f && time <= state.Length + 1e-4f, "lies outside the state's length");
                // The animator walks the events with a single cursor, which needs them in order of
                // time. Two events may share a time.
                parts[0].Require(state.Events.empty() || time >= state.Events.back().first,
                                 "comes before the event ahead of it");
                state.Events.emplace_back(time, parts[1].As<std::string>());
            }
        }
    }
    states.Require(!States.empty(), "needs at least one state");

    // A second pass, because Next may name a state that is listed later.
    for (const auto& [name, entry] : states.Members())
        if (const auto next = entry.Find("Next"); next && !Find(next->As<std::string>()))
            next->Fail(fmt::format("'{}' is not a state", next->As<std::string>()));

    // Without a Default the first state read takes its place, which is why an empty list is
    // refused above.
    Default = node.Get("Default", States.front().Name);
    if (!Find(Default))
        node["Default"].Fail(fmt::format("'{}' is not a state", Default));

    if (const auto transitions = node.Find("Transitions")) {
        for (const DataNode& item : transitions->Items()) {
            RequireKnownMembers(item, {"From", "To", "When"});
            // The order of the list is kept and matters: the animator takes the first transition
            // whose condition holds.
            Transition& transition = Transitions.emplace_back();
            transition.From = item.Get("From", std::string());
            transition.To = item.Get<std::string>("To");
            const auto when = item["When"].As<std::string>();
            // "!Walking" gives Negated and the parameter "Walking".
            transition.Negated = when.starts_with('!');
            transition.Parameter = when.substr(transition.Negated ? 1 : 0);
            // An empty From stands for any other state, so there is no name to check.
            if (!transition.From.empty() && !Find(transition.From))
                item["From"].Fail(fmt::format("'{}' is not a state", transition.From));
            if (!Find(transition.To))
                item["To"].Fail(fmt::format("'{}' is not a state", transition.To));
            if (!Parameters.contains(transition.Parameter))
                item["When"].Fail(fmt::format("'{}' is not a parameter", transition.Parameter));
        }
    }
}

} // namespace velmora
