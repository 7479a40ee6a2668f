/*
 * Runs tweens over time. Tweener holds the states by shared pointer, while callers hold weak
 * handles that go empty once a state is released. Each frame Update adds the frame's time to a
 * state's clock and passes the sum to Seek, which finds the loop and the progress in it and has
 * Show hand that to the apply function or to a sequence's steps. A step is a state of its own that
 * takes its time from the sequence. Killing and completing set flags, and Update sweeps out the
 * flagged states after its pass.
 */
#include "engine/tween/tween.hpp"

#include "engine/base/guarded.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tweener.hpp"

namespace velmora {
namespace detail {

struct TweenState {
    struct Step {
        float start;
        std::shared_ptr<TweenState> tween;
    };

    LifeSign owner;
    LifeSign link;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::vector<Step> steps;
    float lastAppendedAt = 0.f;
    float duration = 0.f;
    float delay = 0.f;
    double elapsed = 0.;
    int loops = 1;
    long long currentLoop = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool nested = false;
    bool killed = false;
    bool completed = false;

    bool IsDead() const { return killed || !*owner || (link && !*link); }
    bool IsActive() const { return !completed && !IsDead(); }
    // An endless tween counts as one loop, so that a sequence can give it an end. A delay of 0.5
    // and three loops of 2 seconds make 6.5.
    float TotalSeconds() const { return delay + duration * static_cast<float>(std::max(loops, 1)); }

    // Shows the tween as it is `time` seconds after its start.
    void Seek(double time) {
        constexpr double kTolerance = 1e-5;
        time -= delay;
        if (time < -kTolerance || !IsActive())
            return;
        // Cleared before the call, so it runs once, after the delay. Rewinding does not bring it
        // back: a repeated step starts from the value that was read the first time.
        if (begin)
            std::exchange(begin, nullptr)();

        const bool ends = duration <= 0.f || (loops != Tween::kForever && time + kTolerance >= duration * loops);
        // With a duration of 0.5, three loops and a time of 1.2, the quotient is 2.4: loop 2,
        // progress 0.4. The end counts as progress 1 of the last loop.
        const long long loop = ends ? std::max(loops, 1) - 1 : static_cast<long long>(time / duration);
        // On entering another loop a sequence is first played to its end, so that callbacks late
        // in the old loop still run, and then its steps are made ready again.
        if (std::exchange(currentLoop, loop) != loop && !steps.empty()) {
            Show(1.f);
            RewindSteps();
        }
        const float progress = ends ? 1.f : static_cast<float>(time / duration - static_cast<double>(loop));
        Show(loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.f - progress : progress);

        // Show may have killed the tween or its owner, and then onComplete must not run. The flag
        // is set first, so a callback that calls Complete on this tween does not run again.
        if (ends && IsActive()) {
            completed = true;
            if (onComplete)
                onComplete();
        }
    }

    void Show(float progress) {
        if (apply)
            apply(ApplyEase(ease, progress));
        // Steps get linear time, as the easing shapes `apply` alone. A callback may add steps or
        // kill the sequence, hence the index, the copied step and the test in each round.
        for (std::size_t index = 0; index < steps.size() && IsActive(); ++index) {
            const Step step = steps[index];
            // A step that is still to come gets a negative time, which Seek ignores. At progress 1
            // each gets its full length, so rounding cannot leave one unfinished.
            step.tween->Seek(progress < 1.f ? progress * duration - step.start : step.tween->TotalSeconds());
        }
    }

    void RewindSteps() {
        for (const Step& step : steps) {
            step.tween->completed = false;
            step.tween->currentLoop = 0;
            step.tween->RewindSteps();
        }
    }
};

} // namespace detail

using detail::TweenState;

namespace {

template <class Change>
Tween Configure(Tween tween, const std::weak_ptr<TweenState>& weak, Change change) {
    if (const auto state = weak.lock())
        change(*state);
    return tween;
}

// A fading oscillation that is applied as differences, so that it leaves other motion alone.
template <class Nudge>
Tween Wobble(SceneObject& object, float seconds, float swings, Nudge nudge) {
    // The differences handed out so far add up to the current offset. At t = 1 the fading factor
    // is 0, so they cancel out. With three swings the offset is about 0.97 at t = 1/6, -0.35 at
    // 1/2 and 0.04 at 5/6.
    const auto apply = [swings, nudge, previous = 0.f](float t) mutable {
        const float offset = std::sin(t * swings * kPi) * (1.f - t) * (1.f - t) * 1.4f;
        nudge(offset - std::exchange(previous, offset));
    };
    return tween::Progress(object, seconds, apply).SetEase(Ease::Linear);
}

} // namespace

Tween Tween::SetEase(Ease ease) {
    return Configure(*this, _state, [&](TweenState& state) { state.ease = ease; });
}

Tween Tween::SetDelay(float seconds) {
    return Configure(*this, _state, [&](TweenState& state) { state.delay = seconds; });
}

Tween Tween::SetLoops(int count, LoopType type) {
    return Configure(*this, _state, [&](TweenState& state) {
        state.loops = count;
        // A sequence's callbacks cannot run backwards.
        state.loopType = state.apply ? type : LoopType::Restart;
    });
}

Tween Tween::SetUnscaled() {
    return Configure(*this, _state, [](TweenState& state) { state.unscaled = true; });
}

Tween Tween::SetLink(const Owner& owner) {
    return Configure(*this, _state, [&](TweenState& state) { state.link = owner.Life(); });
}

Tween Tween::OnComplete(std::function<void()> callback) {
    return Configure(*this, _state, [&](TweenState& state) { state.onComplete = std::move(callback); });
}

bool Tween::IsActive() const {
    const auto state = _state.lock();
    return state && state->IsActive();
}

void Tween::Kill() {
    if (const auto state = _state.lock())
        state->killed = true;
}

void Tween::Complete() {
    if (const auto state = _state.lock()) {
        state->killed |= state->loops == kForever;
        state->Seek(state->TotalSeconds() + 1.);
    }
}

Wait Tween::operator co_await() const {
    return Wait([tween = *this] { return !tween.IsActive(); });
}

// Has no length until something is added. An Update that finds it still empty completes it, and
// later additions then do nothing, so it has to be filled before the next Update.
Sequence::Sequence(const Owner& owner) : Tween(tween::Progress(owner, 0.f, nullptr)) {}

Sequence Sequence::Append(Tween tween) {
    const auto state = _state.lock();
    // The start is noted for Join before Insert lengthens the sequence. Append 1 second, Append 2,
    // Join 3: the last two both start at 1, and the sequence lasts 4.
    return state ? Insert(state->lastAppendedAt = state->duration, std::move(tween)) : *this;
}

Sequence Sequence::Join(Tween tween) {
    const auto state = _state.lock();
    return state ? Insert(state->lastAppendedAt, std::move(tween)) : *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) {
    const auto state = _state.lock();
    if (const auto step = tween._state.lock(); state && step) {
        // From here on the sequence's clock drives the step, whose own unscaled setting plays no
        // part. The pointer in `steps` keeps it alive after Tweener drops it.
        step->nested = true;
        state->steps.push_back({atSeconds, step});
        state->duration = std::max(state->duration, atSeconds + step->TotalSeconds());
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (const auto state = _state.lock())
        state->lastAppendedAt = std::exchange(state->duration, state->duration + seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    if (const auto state = _state.lock()) {
        // A state of no length, which completes when the sequence reaches it. It needs an owner
        // because IsDead dereferences that without a test.
        const auto step = std::make_shared<TweenState>();
        step->owner = state->owner;
        step->onComplete = std::move(callback);
        state->steps.push_back({state->duration, step});
    }
    return *this;
}

Tween Tweener::Add(std::shared_ptr<TweenState> state) {
    return Tween(_tweens.emplace_back(std::move(state)));
}

void Tweener::Update() {
    // Tweens that are made by a callback lie beyond `count` and start in the next frame.
    for (std::size_t index = 0, count = _tweens.size(); index < count; ++index) {
        // Refers to the state and not to its slot in the list, which may move when a callback adds
        // a tween.
        TweenState& state = *_tweens[index];
        if (state.nested)
            continue;
        state.elapsed += state.unscaled ? Time::RealDelta() : Time::Delta();
        // Cleared only when Seek returns, so a tween whose callback throws is killed instead of
        // failing again every frame.
        bool failed = true;
        RunGuarded("a tween", [&] {
            state.Seek(state.elapsed);
            failed = false;
        });
        state.killed |= failed;
    }
    // Nested states are dropped here and not in Insert, which may run in a callback during the
    // pass above.
    std::erase_if(_tweens, [](const auto& state) { return state->nested || !state->IsActive(); });
}

void Tweener::KillAll(const Owner& owner) {
    const LifeSign life = owner.Life();
    for (const auto& state : _tweens)
        state->killed |= state->owner == life;
}

namespace tween {

Tween Progress(const Owner& owner, float seconds, std::function<void(float)> apply, std::function<void()> begin) {
    auto state = std::make_shared<TweenState>();
    state->owner = owner.Life();
    state->duration = std::max(seconds, 0.f);
    state->apply = std::move(apply);
    state->begin = std::move(begin);
    return Engine::Current().Tweens().Add(std::move(state));
}

Tween DelayedCall(const Owner& owner, float seconds, std::function<void()> callback) {
    return Progress(owner, seconds, nullptr).OnComplete(std::move(callback));
}

// The lambdas hold the object by reference. It is also the tween's owner, so its death stops the
// tween before they are called.
Tween Move(SceneObject& object, Vec2 worldPosition, float seconds) {
    const auto get = [&object] { return object.Position(); };
    const auto set = [&object](Vec2 value) { object.SetPosition(value); };
    return To(object, get, set, worldPosition, seconds);
}

Tween LocalMove(SceneObject& object, Vec2 position, float seconds) {
    const auto get = [&object] { return object.LocalPosition(); };
    const auto set = [&object](Vec2 value) { object.SetLocalPosition(value); };
    return To(object, get, set, position, seconds);
}

Tween Scale(SceneObject& object, Vec2 scale, float seconds) {
    const auto get = [&object] { return object.LocalScale(); };
    const auto set = [&object](Vec2 value) { object.SetLocalScale(value); };
    return To(object, get, set, scale, seconds);
}

Tween Scale(SceneObject& object, float scale, float seconds) {
    return Scale(object, {scale, scale}, seconds);
}

Tween Rotate(SceneObject& object, float degrees, float seconds) {
    const auto get = [&object] { return object.LocalRotation(); };
    const auto set = [&object](float value) { object.SetLocalRotation(value); };
    return To(object, get, set, degrees, seconds);
}

Tween PunchScale(SceneObject& object, Vec2 amount, float seconds) {
    return Wobble(object, seconds, 3.f,
                  [&object, amount](float step) { object.SetLocalScale(object.LocalScale() + amount * step); });
}

Tween PunchRotation(SceneObject& object, float degrees, float seconds) {
    return Wobble(object, seconds, 4.f,
                  [&object, degrees](float step) { object.SetLocalRotation(object.LocalRotation() + degrees * step); });
}

Tween Shake(SceneObject& object, Vec2 amount, float seconds) {
    // The number of swings grows with the length, which keeps the rate the same: half a second has
    // 12 half waves.
    constexpr float kSwingsPerSecond = 24.f;
    return Wobble(object, seconds, seconds * kSwingsPerSecond,
                  [&object, amount](float step) { object.SetLocalPosition(object.LocalPosition() + amount * step); });
}

void KillAll(const Owner& owner) {
    Engine::Current().Tweens().KillAll(owner);
}

} // namespace tween
} // namespace velmora
