/*
 * Draws one slot machine and gives its spin a visible course, from rolling reels through their
 * staggered landing to a show for the outcome. The machine's events drive it: a spin start sets
 * the reels rolling, the draw fixes where each will land, and Update then carries the phases on
 * from frame to frame. Once all reels stand still the show runs for its set time and ends by
 * calling the machine's EndSpin, so the payout waits on this animation. A reset of the machine
 * stops the reels at once and makes no such call. The last function registers the templates that
 * put a machine, its look and its colliders together.
 */
#include "economy/machines/slot_machine_look.hpp"

#include "core/sound/audio_event.hpp"
#include "economy/coins/physics/coin_floor.hpp"
#include "economy/floor_layers.hpp"
#include "economy/machines/first_press_hint.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "engine/math/random.hpp"
#include "engine/particles/particles.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/ease.hpp"

#include <cmath>
#include <numbers>

namespace velmora {
namespace {

// The cabinet is drawn 260 by 300 with its body's middle at x 120 (the lever stands out to the right) and its foot
// at the bottom. Art(x, y) is that drawing's point in the machine's own world units.
constexpr float kCabinetMiddle = 120.f;
constexpr float kCabinetHeight = 300.f;
// Drawing y runs down while world y runs up, hence the subtraction. The foot, (120, 300), becomes
// (0, 0), and the knob at (212, 122) lies 92 pixels right of it and 178 above, each divided by
// kPixelsPerUnit.
constexpr Vec2 Art(float x, float y) {
    return {(x - kCabinetMiddle) / kPixelsPerUnit, (kCabinetHeight - y) / kPixelsPerUnit};
}
constexpr Vec2 kGlassCentre = Art(120.f, 156.f);
constexpr float kReelColumns[] = {80.f, 120.f, 160.f};
constexpr Vec2 kTopperCentre = Art(120.f, 43.f);
constexpr Vec2 kKnobCentre = Art(212.f, 122.f);
constexpr Vec2 kRodCentre = Art(212.f, 152.f);

// A reel is a drum seen edge on: a symbol one place from the middle sits this far round it.
constexpr float kRadiansPerSymbol = 0.8f;
// World units. A neighbour of the middle symbol, 0.8 radians round, is drawn 0.27 * sin(0.8), or
// about 0.19, above or below it.
constexpr float kDrumRadius = 0.27f;
// Kept under a quarter turn (about 1.57), so the cosine that DrawReels uses as a symbol's height
// stays above zero, at least about 0.15. Past a quarter turn the symbols would come out upside
// down.
constexpr float kVisibleRadians = 1.42f;
constexpr float kSymbolScale = 0.74f;

// Symbols a second at full roll, and the times of the roll, before the speed boost scales them.
constexpr float kRollSpeed = 16.f;
constexpr float kSpinUpSeconds = 0.15f;
constexpr float kReelStartStagger = 0.06f;
// With three reels the brakes start 0, 0.28 and 0.56 seconds after the draw, so the last one lands
// after about 0.56 + 0.45 = 1.01 seconds at normal speed.
constexpr float kReelStopStagger = 0.28f;
constexpr float kReelStopSeconds = 0.45f;

constexpr Color kMegaCyan = Color::FromRgb(0x45e6ff);

// Seconds at normal speed; Update counts them in boosted time, so a multiplier of 2 shows a
// jackpot for 0.9 seconds instead of 1.8. The machine's EndSpin comes only after this time.
float ShowSeconds(SlotOutcomeType outcome) {
    switch (outcome) {
    case SlotOutcomeType::Nothing:
        return 0.5f;
    case SlotOutcomeType::PoopCoin:
        return 0.8f;
    case SlotOutcomeType::NormalPayout:
        return 1.f;
    case SlotOutcomeType::Jackpot:
        return 1.8f;
    case SlotOutcomeType::MegaJackpot:
        return 2.4f;
    }
    return 0.5f;
}

// Brings a value into the range from 0 up to size. fmod keeps the sign of its first argument, so
// -1 on a strip of 8 gives -1 and needs the added size to become 7. The size must not be zero.
float Wrap(float value, float size) {
    const float wrapped = std::fmod(value, size);
    return wrapped < 0.f ? wrapped + size : wrapped;
}

SpriteRenderer& Piece(SceneObject& parent, std::string name, const Sprite& sprite, Vec2 at, int order,
                      Vec2 pivot = kPivotCenter) {
    return AddSprite(parent, std::move(name), sprite, at, order, pivot);
}

// A null renderer is passed over. The whole object is switched, which is why other code can ask
// IsActiveSelf whether a piece is on show.
void Show(SpriteRenderer* renderer, bool shown) {
    if (renderer)
        renderer->Object().SetActive(shown);
}

} // namespace

SlotMachineLook::SlotMachineLook(SceneObject& object, SlotMachine& machine)
    : Component(object), _machine(machine), _config(machine.Config()) {
    // The pieces come before the listeners, since the handlers show, hide and move them.
    BuildPieces();
    Listen(machine.OnSpawned, [this] {
        _spawnPop = 0.f;
        Play("machine.spawn");
    });
    Listen(machine.OnClicked, [this] { _knobPull = 0.f; });
    Listen(machine.OnBaseSpinStarted, [this] { OnSpinStarted(); });
    Listen(machine.OnResetBehavior, [this] { StandStill(); });
    Listen(machine.OnSpinFor, [this](SlotOutcomeType outcome) { OnOutcomeDrawn(outcome); });
    Listen(machine.OnSpeedBooster, [this](bool active) {
        _speedBoost = active;
        RefreshBadges();
    });
    Listen(machine.OnDoubleBetBooster, [this](bool active) {
        _doubleBet = active;
        RefreshBadges();
    });
    Listen(machine.OnFrenzyBooster, [this](bool active) {
        _frenzy = active;
        RefreshBadges();
    });
    Listen(machine.OnBoosterActivate, [this](SlotOutcomeType) { RefreshBadges(); });
    Listen(machine.OnBoosterDeactivate, [this](SlotOutcomeType) { RefreshBadges(); });
}

void SlotMachineLook::BuildPieces() {
    SceneObject& root = Object();
    // Scaling the body squashes or pops cabinet, reels, lever and badges as one. The luck ring
    // hangs from the root instead, so it keeps its own pulse and is not squashed along.
    _body = &root.AddChild("Body");
    SceneObject& body = *_body;
    const std::string folder = "machines/" + _config.Kind + "/";

    _luckRing = &Piece(root, "LuckRing", "machines/luck_ring", {0.f, 0.05f}, -3);
    _rays = &Piece(body, "Rays", "machines/rays", kGlassCentre, -2);
    _rays->Additive = true;
    _glow = &Piece(body, "Glow", "machines/glow", kGlassCentre, -1);
    _glow->Additive = true;
    _glow->Tint = _config.Accent;
    Piece(body, "Cabinet", folder + "cabinet", {}, 0, {kCabinetMiddle / 260.f, 0.f});
    Piece(body, "Topper", folder + "topper", kTopperCentre, 0);
    for (int r = 0; r < kReelCount; ++r) {
        Reel& reel = _reels[static_cast<std::size_t>(r)];
        // The strip is a copy, because OnOutcomeDrawn paints the outcome into it and the config
        // must stay as it is. It must hold at least one symbol: its size is the divisor for the
        // start position. Reel 1 of a kind with Id 2 on a strip of 8 starts at (3 + 10) % 8 = 5.
        reel.Strip.assign(_config.Reel.begin(), _config.Reel.end());
        // Each reel starts at its own place on the strip, so that neither the three nor the kinds read alike.
        reel.Position = static_cast<float>((r * 3 + _config.Id * 5) % static_cast<int>(reel.Strip.size()));
        for (int s = 0; s < kSlotsPerReel; ++s)
            reel.Slots[static_cast<std::size_t>(s)] =
                &Piece(body, "Symbol", reel.Strip.front(), Art(kReelColumns[r], 156.f), 1);
    }
    Piece(body, "Glass", "machines/glass", kGlassCentre, 2);
    _lightsEvenRenderer = &Piece(body, "LightsEven", folder + "lights_even", {}, 3, {kCabinetMiddle / 260.f, 0.f});
    _lightsOddRenderer = &Piece(body, "LightsOdd", folder + "lights_odd", {}, 3, {kCabinetMiddle / 260.f, 0.f});
    _rod = &Piece(body, "LeverRod", "machines/lever_rod", kRodCentre, 3);
    _knob = &Piece(body, "Knob", folder + "knob", kKnobCentre, 4);
    _winFrame = &Piece(body, "WinFrame", "machines/win_frame", kGlassCentre, 4);
    _flames = &Piece(body, "Flames", "machines/flames", kTopperCentre + Vec2{0.f, 0.35f}, -1);
    _flames->Additive = true;
    _speedBadge = &Piece(body, "SpeedBadge", "machines/badge_speed", Art(28.f, 110.f), 6);
    _doubleBadge = &Piece(body, "DoubleBadge", "machines/badge_double", Art(28.f, 190.f), 6);
    for (SpriteRenderer* hidden : {_rays, _glow, _winFrame, _flames, _speedBadge, _doubleBadge, _luckRing})
        Show(hidden, false);
    // Only one of the two light sets is lit at a time; AnimateLights swaps them from here on.
    Show(_lightsOddRenderer, false);
    // All slots of a reel were created at the same point, and this spreads them round the drum.
    DrawReels();
}

// Rounds to the nearest symbol and wraps round the strip: position 7.6 on a strip of 8 rounds to 8
// and gives entry 0. A reel number out of range throws from at().
std::string SlotMachineLook::CentreSymbol(int reel) const {
    const Reel& r = _reels.at(static_cast<std::size_t>(reel));
    const auto size = static_cast<float>(r.Strip.size());
    const auto index = static_cast<std::size_t>(Wrap(std::round(r.Position), size));
    return std::string(r.Strip[index].Address());
}

bool SlotMachineLook::AreReelsStill() const {
    return std::ranges::all_of(_reels, [](const Reel& reel) { return reel.Stopped; });
}

std::array<Sprite, SlotMachineLook::kReelCount> SlotMachineLook::TargetsFor(SlotOutcomeType outcome) const {
    const MachineCatalog& catalog = MachineCatalog::Current();
    // Only the eye sees which symbols these are, so they come from the cosmetic stream.
    RandomGenerator& random = Random::Cosmetic();
    // Holds the symbols with no meaning of their own. The jackpot, mega and poop symbols are kept
    // out so that a losing or ordinary row cannot show one by chance. Nothing draws three entries
    // from this pool, PoopCoin and NormalPayout two, so the config's reel must hold at least three
    // plain ones.
    std::vector<Sprite> plain;
    for (const SpriteRef& symbol : _config.Reel)
        if (symbol != _config.JackpotSymbol && symbol != catalog.MegaSymbol && symbol != catalog.PoopSymbol)
            plain.emplace_back(symbol);
    // Takes the entry out of the pool as it picks it, so a second pick cannot return the same
    // entry. That keeps the odd symbol of a NormalPayout apart from its pair when the reel lists
    // each symbol once.
    const auto pick = [&random](std::vector<Sprite>& from) {
        const auto index = static_cast<std::size_t>(random.Range(0, static_cast<int>(from.size())));
        Sprite chosen = from[index];
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(index));
        return chosen;
    };
    switch (outcome) {
    case SlotOutcomeType::Jackpot:
        return {_config.JackpotSymbol, _config.JackpotSymbol, _config.JackpotSymbol};
    case SlotOutcomeType::MegaJackpot:
        return {catalog.MegaSymbol, catalog.MegaSymbol, catalog.MegaSymbol};
    case SlotOutcomeType::PoopCoin:
        return {pick(plain), catalog.PoopSymbol, pick(plain)};
    case SlotOutcomeType::NormalPayout: {
        const Sprite pair = pick(plain);
        return {pair, pair, pick(plain)};
    }
    case SlotOutcomeType::Nothing:
        break;
    }
    return {pick(plain), pick(plain), pick(plain)};
}

// Positions are left alone, so the reels roll on from where they last stood. The strips also keep
// the last outcome's painted symbols until the next draw.
void SlotMachineLook::OnSpinStarted() {
    _phase = Phase::Rolling;
    _phaseTime = 0.f;
    for (int r = 0; r < kReelCount; ++r) {
        Reel& reel = _reels[static_cast<std::size_t>(r)];
        reel.Stopped = false;
        // Below zero means the reel is not braking; from zero up it is the time since its brake
        // began. AdvanceReels and DrawReels both go by the sign.
        reel.StopTime = -1.f;
        reel.Speed = 0.f;
        reel.StartDelay = kReelStartStagger * static_cast<float>(r);
    }
    _knobPull = 0.f;
    Show(_winFrame, false);
    Show(_rays, false);
    Show(_flames, false);
    Show(_glow, _frenzy);
    Play("machine." + _config.Kind + ".spin");
}

void SlotMachineLook::OnOutcomeDrawn(SlotOutcomeType outcome) {
    _outcome = outcome;
    _phase = Phase::Stopping;
    const auto targets = TargetsFor(outcome);
    for (int r = 0; r < kReelCount; ++r) {
        Reel& reel = _reels[static_cast<std::size_t>(r)];
        reel.Stopped = false;
        reel.StopDelay = kReelStopStagger * static_cast<float>(r);
        reel.StopTime = -1.f;
        // A fresh copy wipes out the symbol painted for the previous spin, which would otherwise
        // stay on the strip and pile up with later ones.
        reel.Strip.assign(_config.Reel.begin(), _config.Reel.end());
        // The landing place is chosen now, well above the window, and painted with the outcome's symbol.
        reel.Landing = std::ceil(reel.Position + kRollSpeed * (reel.StopDelay + kReelStopSeconds / 3.f)) + 1.f;
        // Worked through for reel 1 at position 20.3: 20.3 + 16 * (0.28 + 0.15) = 27.18, rounded
        // up to 28, plus one gives 29. On a strip of 8 that paints entry 5. At full speed the
        // brake starts near 24.8, so the reel still has about four symbols to run and never has to
        // turn back to reach its place.
        const auto size = static_cast<float>(reel.Strip.size());
        reel.Strip[static_cast<std::size_t>(Wrap(reel.Landing, size))] = targets[static_cast<std::size_t>(r)];
    }
}

void SlotMachineLook::StartShow() {
    _phase = Phase::Showing;
    _phaseTime = 0.f;
    _showLength = ShowSeconds(_outcome);
    const Vec2 glass = Object().Position() + kGlassCentre;
    const Vec2 topper = Object().Position() + kTopperCentre;
    switch (_outcome) {
    case SlotOutcomeType::Nothing:
        EmitParticles("puff", glass, {0.6f, Color::FromRgb(0xb8a9c9)});
        Play("machine.nothing");
        break;
    case SlotOutcomeType::PoopCoin:
        EmitParticles("puff", glass, {0.8f, Color::FromRgb(0x9a6a3a)});
        Play("machine.poop");
        break;
    case SlotOutcomeType::NormalPayout:
        EmitParticles("sparkle", glass, {1.f, _config.Accent});
        Play("machine." + _config.Kind + ".win");
        break;
    case SlotOutcomeType::Jackpot:
        EmitParticles("confetti", topper);
        EmitParticles("sparkle", glass, {1.4f, _config.Accent});
        Camera::Main().Shake(0.05f, 0.4f);
        Play("machine." + _config.Kind + ".jackpot");
        break;
    case SlotOutcomeType::MegaJackpot:
        EmitParticles("confetti", topper, {1.6f, {}});
        EmitParticles("sparkle", glass, {1.8f, kMegaCyan});
        Camera::Main().Shake(0.1f, 0.7f);
        Play("machine.mega_jackpot");
        break;
    }
    // These comparisons rest on the order of SlotOutcomeType: Nothing and PoopCoin must come
    // before NormalPayout, then Jackpot, then MegaJackpot. A new outcome has to be placed with
    // that in mind.
    const bool win = _outcome >= SlotOutcomeType::NormalPayout;
    const bool jackpot = _outcome >= SlotOutcomeType::Jackpot;
    const bool mega = _outcome == SlotOutcomeType::MegaJackpot;
    Show(_winFrame, win);
    // The glow has two causes, a jackpot or the frenzy booster, so it can also be lit during a
    // small win; it then keeps the kind's accent colour.
    Show(_glow, jackpot || _frenzy);
    Show(_rays, jackpot);
    Show(_flames, mega);
    if (_glow)
        _glow->Tint = mega ? kMegaCyan : _config.Accent;
    if (_rays)
        _rays->Tint = mega ? kMegaCyan : Color::FromRgb(0xffd86b);
}

void SlotMachineLook::StandStill() {
    for (Reel& reel : _reels) {
        // A reel caught between two symbols snaps to the nearer one, so that one symbol faces the
        // front.
        reel.Position = std::round(reel.Position);
        reel.Speed = 0.f;
        reel.StopTime = -1.f;
        reel.Stopped = true;
    }
    // Comes last because it redraws the reels from the values just set. EndSpin is not called
    // here, so a spin cut short by a reset is not paid through the look.
    HideShow();
}

void SlotMachineLook::EndShow() {
    // The phase must be Idle before EndSpin runs. If EndSpin's listeners start another spin, its
    // Rolling phase then stands; the other way round, HideShow would set it back to Idle and the
    // reels would never land.
    HideShow();
    _machine.EndSpin();
}

void SlotMachineLook::HideShow() {
    _phase = Phase::Idle;
    Show(_winFrame, false);
    Show(_rays, false);
    Show(_flames, false);
    Show(_glow, _frenzy);
    if (_glow)
        _glow->Tint = _config.Accent;
    if (_body)
        _body->SetLocalScale(1.f);
    // The show for Nothing greys every slot, while DrawReels shades only the visible ones. White
    // clears the grey from the rest.
    for (Reel& reel : _reels)
        for (SpriteRenderer* slot : reel.Slots)
            slot->Tint = Color::White();
    DrawReels();
}

void SlotMachineLook::Update() {
    // One scaled time step drives reels, show, lights and lever, so they keep in step under a
    // speed boost. The floor of 0.01 keeps time moving at a multiplier of zero, so that a spin
    // still reaches EndSpin.
    const float dt = Time::Delta() * std::max(_machine.SpeedMultiplier(), 0.01f);
    if (_phase == Phase::Rolling || _phase == Phase::Stopping) {
        _phaseTime += dt;
        AdvanceReels(dt);
        DrawReels();
        if (_phase == Phase::Stopping && AreReelsStill())
            StartShow();
    } else if (_phase == Phase::Showing) {
        _phaseTime += dt;
        AnimateShow(dt);
        if (_phaseTime >= _showLength)
            EndShow();
    }
    AnimateLights(dt);

    // Runs after the show has been animated, so while a new machine pops up its scale replaces the
    // one the show set in the same frame. It grows from 0.6 to full size in 0.35 seconds, with a
    // slight overshoot.
    if (_spawnPop < 1.f) {
        _spawnPop = std::min(_spawnPop + dt / 0.35f, 1.f);
        if (_body)
            _body->SetLocalScale(0.6f + 0.4f * ApplyEase(Ease::OutBack, _spawnPop));
    }
    // A pull of 1 is the lever at rest, and setting it to 0 starts a new pull. Of the 0.4 seconds,
    // the first 0.12 go down and the other 0.28 back up. At 0.15 the way down is half over, the
    // ease gives 0.75, and the knob is 0.42 * 0.75, or about 0.32 units, lower.
    if (_knobPull < 1.f && _knob && _rod) {
        _knobPull = std::min(_knobPull + dt / 0.4f, 1.f);
        // Down fast, back up with a little bounce.
        const float down = _knobPull < 0.3f ? ApplyEase(Ease::OutQuad, _knobPull / 0.3f)
                                            : 1.f - ApplyEase(Ease::OutBack, (_knobPull - 0.3f) / 0.7f);
        _knob->Object().SetLocalPosition(kKnobCentre - Vec2{0.f, 0.42f * down});
        // The rod shrinks about its middle, which by itself would lift its foot; the move
        // downwards below makes up for that.
        _rod->Object().SetLocalScale(Vec2{1.f, 1.f - 0.55f * down});
        _rod->Object().SetLocalPosition(kRodCentre - Vec2{0.f, 0.2f * down});
    }
    if (_luckRing && _luckRing->Object().IsActiveSelf()) {
        // Four radians a second make one pulse in about 1.6 seconds. Wrapping at a full turn keeps
        // the angle small, so the sine stays exact however long the ring is shown.
        _ringAngle = Wrap(_ringAngle + 4.f * dt, 2.f * std::numbers::pi_v<float>);
        _luckRing->Object().SetLocalScale(1.f + 0.06f * std::sin(_ringAngle));
    }
}

void SlotMachineLook::AdvanceReels(float dt) {
    for (Reel& reel : _reels) {
        // A landed reel stays put while the others still brake.
        if (reel.Stopped && _phase != Phase::Rolling)
            continue;
        if (reel.StartDelay > 0.f) {
            reel.StartDelay -= dt;
            continue;
        }
        // Brakes are released only after the draw, since Landing has no value for this spin before
        // it. The delay counts down while the reel still rolls.
        if (_phase == Phase::Stopping && reel.StopTime < 0.f) {
            reel.StopDelay -= dt;
            if (reel.StopDelay <= 0.f) {
                reel.StopTime = 0.f;
                // Taken from where the reel really is, not from the forecast in OnOutcomeDrawn, so
                // uneven frames cause no jump as the brake begins.
                reel.StopFrom = reel.Position;
            }
        }
        if (reel.StopTime >= 0.f) {
            reel.StopTime = std::min(reel.StopTime + dt, kReelStopSeconds);
            const float t = reel.StopTime / kReelStopSeconds;
            // OutBack carries the reel a little past Landing and lets it settle back, as a drum
            // would.
            reel.Position = reel.StopFrom + (reel.Landing - reel.StopFrom) * ApplyEase(Ease::OutBack, t);
            if (t >= 1.f && !reel.Stopped) {
                // Landing is a whole number, so setting it outright leaves the painted symbol dead
                // centre, with no rounding left over from the ease.
                reel.Position = reel.Landing;
                reel.Stopped = true;
                Play("machine.reel_stop");
            }
            continue;
        }
        // Full speed is reached after kSpinUpSeconds, by which time the reel has covered about 16
        // * 0.15 / 2 = 1.2 symbols.
        reel.Speed = std::min(reel.Speed + kRollSpeed * dt / kSpinUpSeconds, kRollSpeed);
        reel.Position += reel.Speed * dt;
    }
}

// Places a few slots round the current position instead of one sprite for each symbol on the
// strip. At position 5.25 the first three slots take indexes 4, 5 and 6 at angles -1.0, -0.2 and
// 0.6; further along, index 8 on a strip of 8 wraps to 0.
void SlotMachineLook::DrawReels() {
    for (int r = 0; r < kReelCount; ++r) {
        Reel& reel = _reels[static_cast<std::size_t>(r)];
        const auto size = static_cast<float>(reel.Strip.size());
        const float base = std::floor(reel.Position);
        // Speed keeps its rolling value while the reel brakes, so speed alone would leave a
        // landing reel blurred; the StopTime test clears the blur as soon as the brake starts.
        const bool blurred = reel.Speed > kRollSpeed * 0.5f && reel.StopTime < 0.f && !reel.Stopped;
        for (int s = 0; s < kSlotsPerReel; ++s) {
            SpriteRenderer& slot = *reel.Slots[static_cast<std::size_t>(s)];
            const float index = base - 1.f + static_cast<float>(s);
            // Above the middle is positive: the strip runs downwards as the reel turns.
            const float angle = (index - reel.Position) * kRadiansPerSymbol;
            const bool visible = std::abs(angle) < kVisibleRadians;
            slot.Object().SetActive(visible);
            if (!visible)
                continue;
            slot.SetSprite(reel.Strip[static_cast<std::size_t>(Wrap(index, size))]);
            // The cosine is 1 for a symbol facing the front and falls towards the rim. It flattens
            // the symbol and also darkens it, from full brightness in the middle to about 0.53 at
            // the edge of the window.
            const float facing = std::cos(angle);
            slot.Object().SetLocalPosition(Art(kReelColumns[r], 156.f) + Vec2{0.f, kDrumRadius * std::sin(angle)});
            slot.Object().SetLocalScale(Vec2{kSymbolScale, kSymbolScale * facing * (blurred ? 1.3f : 1.f)});
            const float shade = 0.45f + 0.55f * facing;
            slot.Tint = Color{shade, shade, shade, blurred ? 0.8f : 1.f};
        }
    }
}

void SlotMachineLook::AnimateShow(float dt) {
    const float t = _phaseTime;
    const bool win = _outcome >= SlotOutcomeType::NormalPayout;
    // Blinks in a cycle of 0.25 seconds, lit for the first 0.16.
    if (_winFrame && win)
        _winFrame->Object().SetActive(std::fmod(t, 0.25f) < 0.16f);
    if (_rays && _rays->Object().IsActiveSelf()) {
        _rays->Object().SetLocalRotation(Wrap(t * 60.f, 360.f));
        // The rays open from 0.4 to 1.3 of their size in the first 0.3 seconds, then only turn, at
        // 60 degrees a second.
        const float grow = std::min(t / 0.3f, 1.f);
        _rays->Object().SetLocalScale(0.4f + 0.9f * ApplyEase(Ease::OutBack, grow));
    }
    if (_glow && _glow->Object().IsActiveSelf())
        _glow->Object().SetLocalScale(1.f + 0.15f * std::sin(t * 12.f));
    if (_flames && _flames->Object().IsActiveSelf())
        _flames->Object().SetLocalScale(Vec2{1.f + 0.08f * std::sin(t * 31.f), 1.f + 0.15f * std::sin(t * 23.f)});
    if (_body) {
        // A win pops the cabinet, a jackpot makes it bounce; nothing and poop make it sag a little.
        float squash = 0.f;
        if (_outcome == SlotOutcomeType::Nothing || _outcome == SlotOutcomeType::PoopCoin)
            squash = -0.04f * std::sin(std::min(t / 0.4f, 1.f) * std::numbers::pi_v<float>);
        else if (_outcome == SlotOutcomeType::NormalPayout)
            squash = 0.06f * std::sin(std::min(t / 0.3f, 1.f) * std::numbers::pi_v<float>);
        else
            squash = 0.08f * std::sin(t * 14.f) * std::max(0.f, 1.f - t / _showLength);
        // Width gives way as height grows, so the cabinet seems to keep its bulk: a squash of 0.06
        // makes it 1.06 high and 0.964 wide.
        _body->SetLocalScale(Vec2{1.f - squash * 0.6f, 1.f + squash});
    }
    if (_outcome == SlotOutcomeType::Nothing) {
        // The reels go grey for a moment.
        const float dim = 1.f - 0.35f * std::sin(std::min(t / _showLength, 1.f) * std::numbers::pi_v<float>);
        // This tint lasts because DrawReels, which sets its own, does not run during the show.
        // Brightness dips from 1 to 0.65 at the middle of the show and is back at its end.
        for (Reel& reel : _reels)
            for (SpriteRenderer* slot : reel.Slots)
                slot->Tint = Color{dim, dim, dim, 1.f};
    }
    (void)dt;
}

void SlotMachineLook::AnimateLights(float dt) {
    // Slow when idle, a fast chase while spinning, and fastest while a win shows.
    const float interval = _phase == Phase::Idle ? 0.8f : _phase == Phase::Showing ? 0.07f : 0.12f;
    // The timer runs on across phase changes, so a shorter interval takes hold at once. The swap
    // resets it to zero, which allows one swap a frame at most, even after a long frame.
    _lightTimer += dt;
    if (_lightTimer < interval)
        return;
    _lightTimer = 0.f;
    _lightsEven = !_lightsEven;
    Show(_lightsEvenRenderer, _lightsEven);
    Show(_lightsOddRenderer, !_lightsEven);
}

void SlotMachineLook::RefreshBadges() {
    Show(_speedBadge, _speedBoost);
    Show(_doubleBadge, _doubleBet);
    // The ring follows the machine's whole set of local boosters, not the outcome the event names,
    // so it stays lit until the last one is gone.
    Show(_luckRing, !_machine.LocalChanceIncreasers().empty());
    // During a show the glow belongs to the outcome, and a booster change must not put out a
    // jackpot's. HideShow brings the glow back in line with the frenzy flag afterwards.
    if (_phase != Phase::Showing)
        Show(_glow, _frenzy);
}

void SlotMachineLook::Play(std::string_view sound) const {
    PlaySound(sound);
}

void RegisterSlotMachineTemplates(Assets& assets) {
    // Read raw, and the catalogue only when a machine is built: a test's own assets folder may hold no machines.
    constexpr std::string_view kCatalog = "data/economy/machines.json";
    // Without the file no template is registered and the call ends quietly.
    if (!std::filesystem::exists(assets.PathOf(kCatalog)))
        return;
    for (const DataNode& entry : assets.ReadJson(kCatalog)["Machines"].Items()) {
        const int id = entry.Get<int>("Id");
        assets.RegisterTemplate(entry.Get<std::string>("Template"), [id](SceneObject& parent) -> SceneObject& {
            const SlotMachineConfig& config = *MachineCatalog::Current().Find(id);
            SceneObject& object = parent.AddChild(config.Template);
            object.Add<SortingGroup>();
            // Added before the look, whose constructor reads the machine's config and listens to
            // its events. The machine keeps only a reference to that config, so the catalogue has
            // to outlive the machines built from it.
            SlotMachine& machine = object.Add<SlotMachine>(config);
            object.Add<SlotMachineLook>(machine);
            object.Add<FirstPressHint>(machine);
            AddMachineCoinBarrier(object);
            // What the cursor's circles find: the cabinet's face.
            object.AddChild("PressArea")
                .Add<BoxCollider>(kMachinePressArea.Size(), kMachinePressArea.Center(), kMachineLayer);
            return object;
        });
    }
}

} // namespace velmora
