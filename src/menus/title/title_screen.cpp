/*
 * Builds the marquee once, then derives each moving part's pose from the clock on every update.
 * The constructor adds the pieces under one root box and keeps pointers to those that change
 * later. Update stores no progress of its own: the same clock reading gives the same picture, so a
 * long frame causes no drift. PlayEntrance works on the sign's area and the button box, which
 * Update leaves alone, so the two do not write over each other. The divisions in Update rely on
 * the limits that Validate sets on the loaded settings.
 */
#include "menus/title/title_screen.hpp"

#include "core/ui/casino_sign.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/time.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr Vec2 kSignSize{1040.f, 520.f};
// The art is drawn for the widest window at the canvas's height.
constexpr Vec2 kBackdropSize{2520.f, 1080.f};
constexpr float kSignTop = 40.f;
// Update takes the number of frames from this array, so a longer chase needs only another entry
// here and the new array size.
constexpr std::array<std::string_view, 3> kLights{"title/plate_lights_0", "title/plate_lights_1",
                                                  "title/plate_lights_2"};

// Where the sparkles sit around the sign, from its centre, with the phase at which each one twinkles.
struct SparkleSpot {
    Vec2 Offset;
    float Size;
    // Counted in turns of the twinkle, not in radians or seconds: 0.5 starts half a cycle later.
    float Phase;
    bool Star;
};
// The order matters, because SparkleCount takes spots from the front. The default of 9 ends with
// the star at {120, 272}, and the last three appear only with a higher count.
constexpr std::array<SparkleSpot, 12> kSparkleSpots{{
    {{-560.f, -190.f}, 56.f, 0.0f, true},
    {{545.f, -170.f}, 44.f, 0.35f, false},
    {{-470.f, 235.f}, 40.f, 0.6f, false},
    {{585.f, 205.f}, 60.f, 0.15f, true},
    {{-250.f, -262.f}, 36.f, 0.8f, false},
    {{300.f, -258.f}, 48.f, 0.5f, true},
    {{-610.f, 40.f}, 34.f, 0.25f, false},
    {{640.f, -20.f}, 38.f, 0.7f, false},
    {{120.f, 272.f}, 40.f, 0.9f, true},
    {{-120.f, 270.f}, 30.f, 0.45f, false},
    {{-700.f, -120.f}, 30.f, 0.05f, false},
    {{700.f, 120.f}, 30.f, 0.55f, false},
}};

// Gives a sine from -1 to 1 with the phase in turns. With a period of 3.4 and phase 0, a clock of
// 0.85 is a quarter turn and gives 1, and 1.7 gives 0. The angle is worked out in double, so a
// large clock value keeps its fraction; the period must not be 0.
float Wave(double now, float period, float phase) {
    return static_cast<float>(std::sin((now / period + phase) * 2. * std::numbers::pi));
}

} // namespace

// Checks just the members that the node really contains, so a complaint is tied to the entry that
// caused it, and a value left at its default is not looked at.
void TitleScreenSettings::Validate(const DataNode& node) const {
    // Update divides the clock by each of these. Zero would break the division, and a negative one
    // would make a negative step that is then cast to an unsigned index.
    for (const auto& [name, value] : {std::pair{"LightStepSeconds", LightStepSeconds},
                                      {"BulbStepSeconds", BulbStepSeconds},
                                      {"BeamPeriodSeconds", BeamPeriodSeconds},
                                      {"BobPeriodSeconds", BobPeriodSeconds},
                                      {"TwinklePeriodSeconds", TwinklePeriodSeconds}})
        if (const auto member = node.Find(name))
            member->Require(value > 0.f, "must be above 0");
    // Zero is allowed and gives no bulbs: the loop that divides by the count then never runs.
    if (const auto member = node.Find("BulbCount"))
        member->Require(BulbCount >= 0 && BulbCount <= 40, "must be from 0 to 40");
    // The constructor indexes kSparkleSpots up to this count without a check of its own, so the
    // limit has to follow the table's size.
    if (const auto member = node.Find("SparkleCount"))
        member->Require(SparkleCount >= 0 && SparkleCount <= static_cast<int>(kSparkleSpots.size()),
                        fmt::format("must be from 0 to {}", kSparkleSpots.size()));
    if (const auto member = node.Find("EntranceSeconds"))
        member->Require(EntranceSeconds >= 0.f, "must not be negative");
}

TitleScreen::TitleScreen(SceneObject& object)
    : Component(object), _settings(LoadData<TitleScreenSettings>("menus/title")) {
    ui::Box& root = ui::Box::Of(object);
    root.Stretch();

    ui::Image& backdrop = ui::AddImage(root, "title/backdrop", {}, "Backdrop");
    backdrop.GetBox().Place(ui::kCenter, {}, kBackdropSize);
    backdrop.BlocksPointer = false;

    // Two searchlights from the floor, crossing behind the sign.
    for (const float side : {-1.f, 1.f}) {
        // The anchors fall at 0.16 and 0.84 of the width. The pivot is at the bottom centre, so a
        // rotation swings the beam about its foot, which sits 40 below the canvas's lower edge.
        ui::Image& beam = ui::AddImage(root, "title/beam", {}, "Beam");
        beam.GetBox()
            .SetAnchor({0.5f + side * 0.34f, 1.f})
            .SetPivot({0.5f, 1.f})
            .SetPosition({0.f, 40.f})
            .SetSize({300.f, 1120.f})
            .SetAlpha(0.55f)
            .SetDecorative();
        beam.BlocksPointer = false;
        _beams.push_back(&beam);
    }

    for (int index = 0; index < _settings.BulbCount; ++index) {
        // The half step centres the row. With 13 bulbs the first is at 0.5 / 13, about 0.04, and
        // the last at 12.5 / 13, about 0.96, which leaves equal margins.
        const float across = (static_cast<float>(index) + 0.5f) / static_cast<float>(_settings.BulbCount);
        ui::Image& bulb = ui::AddImage(root, "title/bulb_off", {}, "Bulb");
        bulb.GetBox().SetAnchor({across, 0.f}).SetPivot({0.5f, 0.f}).SetPosition({0.f, 6.f}).SetSize({54.f, 54.f});
        bulb.BlocksPointer = false;
        _bulbs.push_back(&bulb);
    }

    // The glow, sparkles, plate, cherry and chip all hang from this one box, so PlayEntrance can
    // handle them as a single sign.
    ui::Box& signArea = ui::AddBox(root, "SignArea");
    signArea.Place(ui::kTop, {0.f, kSignTop}, kSignSize);
    ui::Image& glow = ui::AddImage(signArea, "title/glow", {}, "Glow");
    glow.GetBox().Place(ui::kCenter, {0.f, 10.f}, {1500.f, 760.f}).SetAlpha(0.8f).SetDecorative();
    glow.BlocksPointer = false;

    for (std::size_t index = 0; index < static_cast<std::size_t>(_settings.SparkleCount); ++index) {
        const SparkleSpot& spot = kSparkleSpots[index];
        ui::Image& sparkle = ui::AddImage(signArea, spot.Star ? "title/star" : "title/sparkle", {}, "Sparkle");
        sparkle.GetBox().Place(ui::kCenter, spot.Offset, {spot.Size, spot.Size});
        sparkle.BlocksPointer = false;
        _sparkles.push_back(&sparkle);
    }

    ui::Image& sign = ui::AddImage(signArea, "title/plate", {}, "Sign");
    sign.GetBox().Stretch();
    sign.BlocksPointer = false;
    // As a stretched child of the plate it takes the plate's exact size, so the light frames stay
    // lined up with the art beneath.
    ui::Image& lights = ui::AddImage(sign, kLights[0], {}, "Lights");
    lights.GetBox().Stretch();
    lights.BlocksPointer = false;
    AddCasinoSignLettering(sign, -30.f);

    ui::Image& cherry = ui::AddImage(signArea, "title/cherry", {}, "Cherry");
    cherry.GetBox().Place(ui::kCenter, {-575.f, 150.f}, {150.f, 160.f});
    cherry.BlocksPointer = false;
    ui::Image& chip = ui::AddImage(signArea, "title/chip", {}, "Chip");
    chip.GetBox().Place(ui::kCenter, {580.f, 120.f}, {170.f, 151.f});
    chip.BlocksPointer = false;

    ui::Box& buttons = ui::AddBox(root, "Buttons");
    buttons.Place(ui::kBottom, {0.f, -50.f}, {1800.f, 160.f});

    // Set after the pieces exist. The methods use these pointers without a null check, so a new
    // one must be assigned here too.
    _root = &root;
    _backdrop = &backdrop.GetBox();
    _lights = &lights;
    _sign = &signArea;
    _cherry = &cherry.GetBox();
    _chip = &chip.GetBox();
    _buttons = &buttons;
}

void TitleScreen::PlayEntrance() {
    // An entrance that is still running would go on writing the same scales and alphas, so it is
    // stopped before they are reset.
    _entrance.Kill();
    const float seconds = _settings.EntranceSeconds;
    // The starting pose is set at once and not left to the tweens, so the finished pose is not
    // shown before the sequence begins.
    _sign->Object().SetLocalScale(0.7f);
    _sign->SetAlpha(0.f);
    _buttons->Object().SetLocalPosition({0.f, 90.f});
    _buttons->SetAlpha(0.f);
    ui::Box* sign = _sign;
    ui::Box* buttons = _buttons;
    // With 0.55 seconds, the sign grows until 0.55 and is opaque at 0.33. The buttons start at
    // about 0.25, are opaque at about 0.58 and settle at about 0.80. OutBack overshoots a little
    // before it rests.
    _entrance = Sequence(*this)
                    .Append(tween::Scale(sign->Object(), 1.f, seconds).SetEase(Ease::OutBack))
                    .Join(tween::Progress(*this, seconds * 0.6f, [sign](float t) { sign->SetAlpha(t); }))
                    .Insert(seconds * 0.45f, tween::LocalMove(buttons->Object(), {}, seconds).SetEase(Ease::OutBack))
                    .Insert(seconds * 0.45f,
                            tween::Progress(*this, seconds * 0.6f, [buttons](float t) { buttons->SetAlpha(t); }))
                    .SetUnscaled();
}

void TitleScreen::Update() {
    // Covers the canvas whatever its shape: a narrow window crops the sides, a tall one grows the art.
    const Vec2 canvas = _root->ArrangedSize();
    // The larger ratio wins, and 1 is the floor, so the art never shrinks. A 1920 by 1440 canvas
    // gives 0.76 and 1.33, so the backdrop becomes 3360 by 1440.
    const float cover = std::max({canvas.x / kBackdropSize.x, canvas.y / kBackdropSize.y, 1.f});
    if (_backdrop->Size() != kBackdropSize * cover)
        _backdrop->SetSize(kBackdropSize * cover);

    const double now = Time::RealNow();
    // With steps of 0.18 seconds, a clock of 0.5 gives step 2, and 0.6 gives step 3, which wraps
    // round to frame 0.
    const auto step = static_cast<std::size_t>(now / _settings.LightStepSeconds) % kLights.size();
    // Comparing addresses first means that a new Sprite is made when the frame changes and not on
    // every update.
    if (_lights->Art.Address() != kLights[step])
        _lights->Art = Sprite(kLights[step]);

    // Every third bulb is lit, and the lit ones walk along the row.
    const auto bulbStep = static_cast<std::size_t>(now / _settings.BulbStepSeconds);
    // At step 0 bulbs 0, 3 and 6 are among the lit ones; at step 1 it is 2, 5 and 8. The light
    // therefore moves towards lower indexes, which is leftwards.
    for (std::size_t index = 0; index < _bulbs.size(); ++index) {
        const std::string_view art = (index + bulbStep) % 3 == 0 ? "title/bulb_on" : "title/bulb_off";
        if (_bulbs[index]->Art.Address() != art)
            _bulbs[index]->Art = Sprite(art);
    }

    // The two lights swing against each other.
    for (std::size_t index = 0; index < _beams.size(); ++index) {
        const float side = index == 0 ? 1.f : -1.f;
        // The swing runs from -16 to 16 degrees by default. With 16 added, the first beam turns
        // between 0 and 32 and the second between 0 and -32, so they mirror each other and neither
        // passes upright.
        const float swing = Wave(now, _settings.BeamPeriodSeconds, 0.f) * _settings.BeamSwingDegrees;
        _beams[index]->Object().SetLocalRotation(side * (_settings.BeamSwingDegrees + swing));
    }

    // The local position is an offset from the place given in the constructor, so zero means the
    // resting spot. The cherry and the chip are half a turn apart, so one rises while the other
    // sinks, and the tilts have longer periods so that they do not keep step with the bobbing.
    _cherry->Object().SetLocalPosition({0.f, Wave(now, _settings.BobPeriodSeconds, 0.f) * _settings.BobPixels});
    _cherry->Object().SetLocalRotation(Wave(now, _settings.BobPeriodSeconds * 1.3f, 0.2f) * 6.f);
    _chip->Object().SetLocalPosition({0.f, Wave(now, _settings.BobPeriodSeconds, 0.5f) * _settings.BobPixels});
    _chip->Object().SetLocalRotation(Wave(now, _settings.BobPeriodSeconds * 1.1f, 0.7f) * 8.f);

    for (std::size_t index = 0; index < _sparkles.size(); ++index) {
        // Moves the wave from -1..1 to 0..1, so a sparkle shrinks to 0.35 and fades to 0.25 but
        // does not vanish. The index fits both lists because the constructor added the sparkles in
        // table order.
        const float twinkle = 0.5f + 0.5f * Wave(now, _settings.TwinklePeriodSeconds, kSparkleSpots[index].Phase);
        _sparkles[index]->Object().SetLocalScale(0.35f + 0.65f * twinkle);
        _sparkles[index]->GetBox().SetAlpha(0.25f + 0.75f * twinkle);
    }
}

} // namespace velmora
