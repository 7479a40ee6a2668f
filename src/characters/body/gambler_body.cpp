#include "characters/body/gambler_body.hpp"

#include "characters/body/gambler_skin_data.hpp"
#include "core/sound/audio_event.hpp"
#include "engine/animation/animator.hpp"
#include "engine/base/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/time.hpp"

#include <cmath>
#include <fmt/format.h>

namespace velmora {
namespace {

// Where the pieces rest on a body facing the viewer, in art pixels from the feet (y up). The drawings are made to
// meet at these points.
constexpr Vec2 kFoot{14.f, 9.f};
constexpr Vec2 kHand{37.f, 36.f};
constexpr float kTorsoY = 40.f;
constexpr float kHeadY = 92.f;
// Seen from the side the face slides towards where it looks, and the limbs close up.
constexpr float kSideFaceShift = 9.f;
constexpr float kSideNarrowing = 0.9f;
constexpr Vec2 kSideFootFront{8.f, 8.f};
constexpr Vec2 kSideFootBack{-9.f, 10.f};
constexpr Vec2 kSideHandFront{25.f, 33.f};
constexpr Vec2 kSideHandBack{-22.f, 40.f};
constexpr std::string_view kSoundEvent = "sound:";
constexpr float kAuraPulseRate = 2.2f;
// A ping starts this small at the feet and fades as it reaches the rim.
constexpr float kPingStartScale = 0.2f;

Vec2 Art(Vec2 pixels) {
    return pixels / kPixelsPerUnit;
}

// The pivot of a drawing whose anchor sits at (x, y) from its top left, as its own transform places it.
Vec2 PivotOf(const Sprite& sprite, Vec2 anchor) {
    const Vec2 size = sprite.Size();
    if (size.x <= 0.f || size.y <= 0.f)
        return kPivotCenter;
    return {anchor.x / size.x, 1.f - anchor.y / size.y};
}

SpriteRenderer& AddPiece(SceneObject& parent, std::string name, std::string_view address, Vec2 at, int order,
                         Vec2 anchor, bool shown = true) {
    Sprite sprite{address};
    const Vec2 pivot = PivotOf(sprite, anchor);
    SpriteRenderer& piece = AddSprite(parent, std::move(name), std::move(sprite), Art(at), order, pivot);
    piece.Object().SetActive(shown);
    return piece;
}

SceneObject* Piece(const SceneObject& root, std::string_view name) {
    return root.Find(name);
}

// Moves a piece from one rest place to another, keeping what the animator has added to it.
void Move(const SceneObject& root, std::string_view name, Vec2 fromPixels, Vec2 toPixels) {
    if (SceneObject* piece = Piece(root, name))
        piece->SetLocalPosition(piece->LocalPosition() + Art(toPixels - fromPixels));
}

struct RestPlaces {
    Vec2 face, footL, footR, handL, handR;
};

RestPlaces RestFor(bool side) {
    if (side)
        return {{kSideFaceShift, 0.f}, kSideFootBack, kSideFootFront, kSideHandBack, kSideHandFront};
    return {{}, {-kFoot.x, kFoot.y}, kFoot, {-kHand.x, kHand.y}, kHand};
}

void Show(const SceneObject& root, std::string_view name, bool shown) {
    if (SceneObject* piece = Piece(root, name))
        piece->SetActive(shown);
}

void SetOrder(const SceneObject& root, std::string_view name, int order) {
    if (SceneObject* piece = Piece(root, name))
        if (auto* renderer = piece->Get<SpriteRenderer>())
            renderer->Order = order;
}

} // namespace

GamblerBody::GamblerBody(SceneObject& object, std::string reference)
    : Component(object), _reference(std::move(reference)), _animator(object.Get<Animator>()),
      _aura(object.Find("Aura")) {
    if (_aura) {
        _auraScale = _aura->LocalScale().x;
        if (SceneObject* ping = _aura->Find("AuraPing"))
            _auraPing = ping->Get<SpriteRenderer>();
    }
    if (const GamblerBodyLook* look = GamblerSkins().FindBody(_reference)) {
        _auraSpin = look->AuraSpin;
        _auraPulse = look->AuraPulse;
        _auraPingSeconds = look->AuraPingSeconds;
    }
    AnimationAudioBridge* audio = object.Get<AnimationAudioBridge>();
    if (!audio)
        audio = &object.Add<AnimationAudioBridge>();
    if (Animator* animator = GetAnimator())
        Listen(animator->OnEvent, [audio = Handle<AnimationAudioBridge>(audio)](std::string_view event) {
            if (event.starts_with(kSoundEvent) && audio)
                audio->TriggerAudioEvent(event.substr(kSoundEvent.size()));
        });
}

Animator* GamblerBody::GetAnimator() const {
    return _animator.Get();
}

SpriteRenderer* GamblerBody::BodyRenderer() const {
    SceneObject* torso = Object().Find("Torso");
    return torso ? torso->Get<SpriteRenderer>() : nullptr;
}

AnimationAudioBridge* GamblerBody::Audio() const {
    return Object().Get<AnimationAudioBridge>();
}

SortingGroup* GamblerBody::Sorting() const {
    return Object().Get<SortingGroup>();
}

void GamblerBody::SetSortingOrder(int order) {
    if (SortingGroup* group = Sorting())
        group->Order = order;
}

void GamblerBody::LateUpdate() {
    // A shown aura turns slowly and breathes, so that it reads as alive rather than painted on the carpet; one that
    // acts on the floor sends rings out to its rim, so that its reach shows.
    if (_aura && _aura->IsActiveSelf()) {
        _auraTime += Time::Delta();
        _aura->SetLocalRotation(std::fmod(_auraTime * _auraSpin, 360.f));
        _aura->SetLocalScale(_auraScale * (1.f + _auraPulse * std::sin(_auraTime * kAuraPulseRate)));
        if (SpriteRenderer* ping = _auraPing.Get()) {
            const float along = std::fmod(_auraTime, _auraPingSeconds) / _auraPingSeconds;
            const float eased = 1.f - (1.f - along) * (1.f - along);
            ping->Object().SetLocalScale(kPingStartScale + (1.f - kPingStartScale) * eased);
            ping->Tint = Color::White().WithAlpha(1.f - along);
        }
    }
    const Animator* animator = GetAnimator();
    if (!animator)
        return;
    const float x = animator->GetFloat("Walk_X");
    const float y = animator->GetFloat("Walk_Y");
    // The facing is damped by its owner, so it passes through the diagonal on a turn: the larger axis wins.
    BodyFacing facing = BodyFacing::Front;
    // Asleep it slumps towards the viewer, so that the player sees whom to wake.
    if (animator->CurrentState() == "Sleep")
        facing = BodyFacing::Front;
    else if (std::abs(x) > std::abs(y))
        facing = x > 0.f ? BodyFacing::Right : BodyFacing::Left;
    else if (y > 0.f)
        facing = BodyFacing::Back;
    Face(facing);
}

void GamblerBody::Face(BodyFacing facing) {
    if (facing == _facing)
        return;
    const bool wasSide = _facing == BodyFacing::Left || _facing == BodyFacing::Right;
    _facing = facing;
    const SceneObject& root = Object();
    const bool back = facing == BodyFacing::Back;
    const bool side = facing == BodyFacing::Left || facing == BodyFacing::Right;

    Show(root, "Torso", !back);
    Show(root, "TorsoBack", back);
    Show(root, "HeadFront", !back);
    Show(root, "HeadBack", back);
    Show(root, "Face", !back);
    Show(root, "Features", !back);

    const RestPlaces from = RestFor(wasSide);
    const RestPlaces to = RestFor(side);
    Move(root, "Face", from.face, to.face);
    Move(root, "Features", from.face, to.face);
    Move(root, "FootL", from.footL, to.footL);
    Move(root, "FootR", from.footR, to.footR);
    Move(root, "HandL", from.handL, to.handL);
    Move(root, "HandR", from.handR, to.handR);
    // The far hand goes behind the torso when seen from the side.
    SetOrder(root, "HandL", side ? 1 : 3);

    // Left is the right side mirrored; seen from the side the body is a little narrower, as if turned.
    if (SceneObject* turn = Piece(root, "Facing"))
        turn->SetLocalScale(Vec2{(facing == BodyFacing::Left ? -1.f : 1.f) * (side ? kSideNarrowing : 1.f), 1.f});
}

GamblerBody& BuildGamblerBody(SceneObject& parent, std::string_view bodyTemplateReference) {
    const GamblerSkinCatalog& catalog = GamblerSkins();
    std::string reference(bodyTemplateReference);
    const GamblerBodyLook* look = catalog.FindBody(reference);
    if (!look) {
        const std::string fallback = catalog.Skins.front().BodyTemplateReference;
        Log::Warning(
            fmt::format("There is no gambler body '{}'; '{}' wears the body '{}'", reference, parent.Name(), fallback));
        reference = fallback;
        look = catalog.FindBody(reference);
    }

    SceneObject& root = parent.AddChild("GamblerBody");
    root.SetLocalScale(look->Scale);
    root.Add<SortingGroup>();
    const std::string art = look->Art + "/";

    if (!look->Aura.empty()) {
        SpriteRenderer& aura =
            AddPiece(root, "Aura", look->Aura, {0.f, 4.f}, 0, Sprite(look->Aura).Size() / 2.f, look->AuraShown);
        // On the carpet, under every character and machine that stands in it.
        aura.Layer = SortingLayer::FloorDecals;
        aura.Object().SetLocalScale(look->AuraScale);
        if (!look->AuraPing.empty()) {
            SpriteRenderer& ping =
                AddPiece(aura.Object(), "AuraPing", look->AuraPing, {}, 1, Sprite(look->AuraPing).Size() / 2.f);
            ping.Layer = SortingLayer::FloorDecals;
            ping.Object().SetLocalScale(kPingStartScale);
        }
    }
    AddPiece(root, "Shadow", "characters/shadow", {0.f, 4.f}, 0, {46.f, 16.f});
    AddPiece(root, "Puff", "characters/puff", {-6.f, 12.f}, 9, {32.f, 28.f}, false);

    SceneObject& facing = root.AddChild("Facing");
    AddPiece(facing, "FootL", "characters/foot", {-kFoot.x, kFoot.y}, 2, {19.f, 13.f}).Tint = look->Feet;
    AddPiece(facing, "FootR", "characters/foot", kFoot, 2, {19.f, 13.f}).Tint = look->Feet;

    SceneObject& rig = facing.AddChild("Rig");
    AddPiece(rig, "Torso", art + "body", {0.f, kTorsoY}, 2, {54.f, 42.f});
    AddPiece(rig, "TorsoBack", art + "body_back", {0.f, kTorsoY}, 2, {54.f, 42.f}, false);
    AddPiece(rig, "HandL", "characters/hand", {-kHand.x, kHand.y}, 3, {16.f, 16.f}).Tint = look->Hands;
    AddPiece(rig, "HandR", "characters/hand", kHand, 3, {16.f, 16.f}).Tint = look->Hands;
    if (!look->Snatch.empty())
        AddPiece(rig, "Snatch", look->Snatch, {kHand.x + 6.f, kHand.y + 22.f}, 8, Sprite(look->Snatch).Size() / 2.f,
                 false);

    SceneObject& head = rig.AddChild("Head");
    head.SetLocalPosition(Art({0.f, kHeadY}));
    AddPiece(head, "HeadFront", art + "head", {}, 4, {74.f, 104.f});
    AddPiece(head, "HeadBack", art + "head_back", {}, 4, {74.f, 104.f}, false);
    AddPiece(head, "Face", "characters/face_awake", {}, 5, {38.f, 20.f});
    AddPiece(head, "Features", art + "features", {}, 6, {56.f, 38.f});
    AddPiece(head, "Sweat", "characters/sweat", {40.f, 20.f}, 7, {14.f, 18.f}, false);

    // What floats around the body in its moments.
    AddPiece(root, "Snore", "characters/snore", {44.f, 150.f}, 9, {24.f, 24.f}, false);
    AddPiece(root, "Stink", "characters/stink", {-26.f, 60.f}, 9, {14.f, 28.f}, false);
    AddPiece(root, "Stink2", "characters/stink", {28.f, 70.f}, 9, {14.f, 28.f}, false);
    AddPiece(root, "Bolt", "characters/bolt", {-46.f, 150.f}, 9, {20.f, 26.f}, false);
    AddPiece(root, "Alarm", "characters/alarm", {44.f, 160.f}, 9, {20.f, 36.f}, false);
    AddPiece(root, "Twinkle", "characters/twinkle", {48.f, 130.f}, 9, {20.f, 20.f}, false);
    AddPiece(root, "Twinkle2", "characters/twinkle", {-50.f, 104.f}, 9, {20.f, 20.f}, false);
    AddPiece(root, "WakeRing", "characters/wake_ring", {0.f, 90.f}, 9, {150.f, 150.f}, false);

    root.Add<Animator>(look->Animations);
    return root.Add<GamblerBody>(reference);
}

} // namespace velmora
