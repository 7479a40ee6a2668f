// Values that ease over time, alone or in sequences. A tween starts by itself and dies with its owner.
//
//     _pop.Kill();
//     _pop = tween::Scale(icon, 1.2f, 0.15f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//     co_await _pop;
#pragma once

#include "engine/base/owner.hpp"
#include "engine/math/math.hpp"
#include "engine/math/vector.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/tween/ease.hpp"

#include <functional>
#include <memory>
#include <utility>

namespace velmora {

class SceneObject;

namespace detail {
struct TweenState;
}

enum class LoopType { Restart, Yoyo };

// A weak reference: dropping it leaves the tween running, and every call on one that has ended does nothing.
class Tween {
public:
    static constexpr int kForever = -1;

    Tween() = default;

    // OutQuad unless set.
    Tween SetEase(Ease ease);
    Tween SetDelay(float seconds);
    Tween SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on real time, whatever the time scale.
    Tween SetUnscaled();
    // Also ends with this owner: for a callback that uses something other than the tweened object.
    Tween SetLink(const Owner& owner);
    Tween OnComplete(std::function<void()> callback);

    bool IsActive() const;
    // Stops where it is, without OnComplete.
    void Kill();
    // Jumps to the end and runs OnComplete. An endless tween is only killed.
    void Complete();

    // Resumes once the tween has completed or been killed.
    Wait operator co_await() const;

protected:
    friend class Tweener;
    friend class Sequence;

    explicit Tween(std::weak_ptr<detail::TweenState> state) : _state(std::move(state)) {}

    std::weak_ptr<detail::TweenState> _state;
};

// Plays tweens one after another or side by side. Give a tween its settings before adding it.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const Owner& owner);

    Sequence Append(Tween tween);
    // Starts together with the tween appended last.
    Sequence Join(Tween tween);
    Sequence Insert(float atSeconds, Tween tween);
    Sequence AppendInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
};

namespace tween {

// Hands `apply` the eased progress from 0 to 1; `begin` runs once, when the tween's turn comes.
Tween Progress(const Owner& owner, float seconds, std::function<void(float)> apply, std::function<void()> begin = {});

// T is a float, a Vec2 or a Color.
template <class T, class Setter>
Tween Value(const Owner& owner, T from, T to, float seconds, Setter set) {
    return Progress(owner, seconds, [from, to, set](float t) { set(Lerp(from, to, t)); });
}

// Starts from whatever `get` gives when the tween's turn comes.
template <class T, class Getter, class Setter>
Tween To(const Owner& owner, Getter get, Setter set, T to, float seconds) {
    const auto from = std::make_shared<T>();
    return Progress(
        owner, seconds, [from, to, set](float t) { set(Lerp(*from, to, t)); }, [from, get] { *from = get(); });
}

Tween DelayedCall(const Owner& owner, float seconds, std::function<void()> callback);

Tween Move(SceneObject& object, Vec2 worldPosition, float seconds);
Tween LocalMove(SceneObject& object, Vec2 position, float seconds);
Tween Scale(SceneObject& object, Vec2 scale, float seconds);
Tween Scale(SceneObject& object, float scale, float seconds);
Tween Rotate(SceneObject& object, float degrees, float seconds);

// These three wobble and end where they began. Each adds only its own offset, so they may overlap.
Tween PunchScale(SceneObject& object, Vec2 amount, float seconds);
Tween PunchRotation(SceneObject& object, float degrees, float seconds);
Tween Shake(SceneObject& object, Vec2 amount, float seconds);

// Kills every tween that was made for this owner or object.
void KillAll(const Owner& owner);

} // namespace tween
} // namespace velmora
