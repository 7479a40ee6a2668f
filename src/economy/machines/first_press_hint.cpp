#include "economy/machines/first_press_hint.hpp"

#include "economy/machines/machine_economy.hpp"
#include "economy/machines/slot_machine.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/time.hpp"
#include "engine/tween/ease.hpp"

#include <cmath>

namespace velmora {
namespace {

// One tap of the glove: it dips onto the machine's top, the ring ripples out from the foot, and it rises again.
constexpr float kTapSeconds = 1.3f;
constexpr float kDipShare = 0.18f;
// The glove's fingertip, above the machine's foot, at rest and at the bottom of a dip.
constexpr Vec2 kFingertipRest{0.05f, 3.8f};
constexpr float kDipDepth = 0.45f;
// The glove is drawn at a lesson's size; on the floor it reads from across the room.
constexpr float kHandScale = 1.5f;
constexpr Vec2 kPoolScale{1.6f, 1.5f};
// The glove's fingertip in its drawing: (77, 121) of 128 by 128.
constexpr Vec2 kFingertipPivot{77.f / 128.f, 1.f - 121.f / 128.f};
// The pieces wait for the machine's own arrival to settle, and take this long to go.
constexpr float kAppearDelay = 0.45f;
constexpr float kLeaveSeconds = 0.25f;
// Under the cabinet and its shadow, and over everything it holds.
constexpr int kPoolOrder = -6;
constexpr int kRingOrder = -5;
constexpr int kHandOrder = 20;

} // namespace

FirstPressHint::FirstPressHint(SceneObject& object, SlotMachine& machine) : Component(object), _machine(machine) {}

void FirstPressHint::OnCreate() {
    if (MachineEconomy::Current().SpinsCounted() > 0) {
        SetEnabled(false);
        return;
    }
    Build();
    Listen(_machine.OnBaseSpinStarted, [this] { Dismiss(); });
}

void FirstPressHint::Build() {
    _root = &Object().AddChild("FirstPressHint");
    _pool = &AddSprite(*_root, "Pool", "machines/press_hint_pool", {0.f, 0.2f}, kPoolOrder);
    _pool->Additive = true;
    _pool->Object().SetLocalScale(kPoolScale);
    _ring = &AddSprite(*_root, "Ring", "machines/press_hint_ring", {0.f, 0.1f}, kRingOrder);
    _ring->Additive = true;
    _hand = &AddSprite(*_root, "Hand", "machines/press_hint_hand", kFingertipRest, kHandOrder, kFingertipPivot);
    Update();
}

void FirstPressHint::Dismiss() {
    if (_root && _leaving < 0.f)
        _leaving = kLeaveSeconds;
}

void FirstPressHint::Update() {
    if (!_root)
        return;
    // Any machine's spin ends the invitation, whoever pressed.
    if (MachineEconomy::Current().SpinsCounted() > 0)
        Dismiss();
    const float dt = Time::Delta();
    if (_leaving >= 0.f) {
        _leaving -= dt;
        const float left = std::max(_leaving, 0.f) / kLeaveSeconds;
        _hand->Object().SetLocalScale(kHandScale * (1.f - ApplyEase(Ease::InBack, 1.f - left)));
        _pool->Tint = Color::White().WithAlpha(_pool->Tint.a * left);
        _ring->Tint = Color::White().WithAlpha(_ring->Tint.a * left);
        if (_leaving <= 0.f) {
            _root->Destroy();
            _root = nullptr;
            _pool = _ring = _hand = nullptr;
            SetEnabled(false);
        }
        return;
    }

    _time += dt;
    const float shown = std::clamp((_time - kAppearDelay) / 0.3f, 0.f, 1.f);
    const float tap = std::fmod(std::max(_time - kAppearDelay, 0.f), kTapSeconds) / kTapSeconds;
    // Down quickly, a squash on the machine, back up with ease.
    const float dip = tap < kDipShare ? ApplyEase(Ease::InQuad, tap / kDipShare)
                                      : 1.f - ApplyEase(Ease::OutCubic, (tap - kDipShare) / (1.f - kDipShare));
    _hand->Object().SetLocalPosition(kFingertipRest - Vec2{0.f, kDipDepth * dip});
    const float squash = dip > 0.9f ? (dip - 0.9f) * 1.2f : 0.f;
    _hand->Object().SetLocalScale(Vec2{1.f + squash, 1.f - squash} * (kHandScale * ApplyEase(Ease::OutBack, shown)));

    // The ripple starts as the fingertip lands and spreads out as it fades.
    const float ripple = tap < kDipShare ? 1.f : (tap - kDipShare) / (1.f - kDipShare);
    _ring->Object().SetLocalScale(0.85f + 0.4f * ApplyEase(Ease::OutCubic, ripple));
    _ring->Tint = Color::White().WithAlpha(shown * (1.f - ripple));
    // The pool of light breathes, slower than the tap.
    const float breath = 0.5f + 0.5f * std::sin(_time * 2.2f);
    _pool->Tint = Color::White().WithAlpha(shown * (0.65f + 0.35f * breath));
}

} // namespace velmora
