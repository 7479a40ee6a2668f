/*
 * Keeps short-lived sprites in two pools, one for the world and one over the UI, and spawns,
 * moves, fades and draws them as JSON presets describe. The emit functions and the emitter look a
 * preset up through the one ParticleSystem and hand it to Burst, which fills a pool and makes sure
 * something draws it. BeginFrame ages both pools, and DrawParticles reads them without changing
 * them. Particles point into their preset instead of copying it, so a preset must outlive them.
 * Spawning and drawing lean on the non-empty lists and positive lives that Validate demands.
 */
#include "engine/particles/particles.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/math.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// "With" may lead from preset to preset; a loop among them stops here.
constexpr int kMaxWithDepth = 4;

// Values rolled at birth are stored here, while gravity, drag and fades are read through the
// preset on each frame. The sprite pointer leads into the preset's own Sprites, so that list must
// not change while particles live.
struct Particle {
    const ParticlePreset* preset;
    const Sprite* sprite;
    Color color;
    // In world units with y up, or over the UI in units of 100 canvas pixels from the window's top left.
    Vec2 position;
    Vec2 velocity;
    // The burst's Scale, kept because gravity is multiplied by it each frame; size and speed took
    // it in at birth.
    float scale;
    float age;
    float life;
    float size;
    float rotation;
    float spin;
    // In turns.
    float flutter;
};

enum class Space { World, Screen };

// Window pixels for each of the lengths of a preset over the UI: 100 canvas pixels, as the UI scales its canvas.
float ScreenUnit() {
    if (const Ui* ui = Engine::Find<Ui>())
        return 100.f * ui->Scale();
    // Without a Ui the smaller ratio decides, so the whole reference canvas fits. A window 2 times
    // the reference width and 1.5 times its height gives 150 pixels.
    const Vec2 screen = Camera::Main().ScreenSize();
    return 100.f * std::min(screen.x / ui::kReferenceSize.x, screen.y / ui::kReferenceSize.y);
}

float Between(RandomGenerator& random, Vec2 range) {
    return random.Range(range.x, range.y);
}

void Simulate(std::vector<Particle>& particles, float delta) {
    if (particles.empty() || delta <= 0.f)
        return;
    for (Particle& particle : particles) {
        const ParticlePreset& preset = *particle.preset;
        // Speed and spawn area grow with the scale too, so a burst of Scale 2 follows the same
        // arcs in the same time, twice as large.
        particle.velocity += preset.Gravity * (particle.scale * delta);
        // The exponential makes drag independent of frame rate: two half steps multiply to the
        // same factor as one whole step. A Drag of 1 leaves about 37% of the speed after a second.
        if (preset.Drag > 0.f)
            particle.velocity *= std::exp(-preset.Drag * delta);
        particle.position += particle.velocity * delta;
        particle.rotation += particle.spin * delta;
        particle.flutter += preset.Flutter * delta;
        particle.age += delta;
    }
    // Removing at age equal to life keeps age / life below 1 for whatever is drawn.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.life; });
}

void DrawParticles(Renderer& renderer, const std::vector<Particle>& particles, float unit) {
    // Plain ones first and glowing ones after, so that each kind goes out in as few batches as it can.
    for (const bool additive : {false, true}) {
        for (const Particle& particle : particles) {
            const ParticlePreset& preset = *particle.preset;
            const Vec2 art = particle.sprite->Size();
            // A sprite without width is skipped here, before the division by art.x below.
            if (preset.Additive != additive || art.x <= 0.f)
                continue;
            const float t = particle.age / particle.life;
            float alpha = 1.f;
            if (preset.FadeIn > 0.f && t < preset.FadeIn)
                alpha = t / preset.FadeIn;
            // With FadeOut 0.35 and t 0.825, alpha is 0.175 / 0.35 = 0.5.
            if (preset.FadeOut > 0.f && t > 1.f - preset.FadeOut)
                alpha = std::min(alpha, (1.f - t) / preset.FadeOut);
            // A scale factor for the sprite, used for height as well so that it keeps its
            // proportions. A size of 0.3 at 100 pixels a unit, with art 60 wide, gives 0.5.
            const float width = particle.size * Lerp(1.f, preset.EndScale, t) * unit / art.x;
            // The cosine narrows the sprite to nothing at a quarter turn and mirrors it at a half
            // turn, which looks like a flat piece spinning.
            const float turn = preset.Flutter > 0.f ? std::cos(particle.flutter * 2.f * kPi) : 1.f;
            renderer.DrawAt(*particle.sprite, {particle.position.x * unit, -particle.position.y * unit},
                            {width * turn, width}, particle.rotation,
                            Paint(particle.color.WithAlpha(particle.color.a * alpha), additive));
        }
    }
}

class ParticleSystem;

// Draws the particles of the world among the effects.
class ParticleLayer : public WorldDrawable {
public:
    ParticleLayer(SceneObject& object, const std::vector<Particle>& particles)
        : WorldDrawable(object, 100, SortingLayer::Effects), _particles(particles) {}

    void Draw(Renderer& renderer) const override { DrawParticles(renderer, _particles, kPixelsPerUnit); }

private:
    // Refers to the system's own pool, which must outlive the layer.
    const std::vector<Particle>& _particles;
};

// Holds every live particle in two pools of fixed capacity, and moves them once a frame.
class ParticleSystem : public System {
public:
    ParticleSystem() {
        // Either pool may come to hold the full limit alone, so each reserves all of it and never
        // reallocates while spawning.
        _world.reserve(kMaxLiveParticles);
        _screen.reserve(kMaxLiveParticles);
    }

    static ParticleSystem& Current() { return Engine::Get<ParticleSystem>(); }

    // Null, after logging once, for a preset that is missing or broken.
    const ParticlePreset* Preset(std::string_view name) {
        // A null entry is a hit as well: a failed preset is neither loaded nor logged again.
        if (const auto found = _presets.find(name); found != _presets.end())
            return found->second;
        const ParticlePreset* preset = nullptr;
        try {
            preset = &LoadData<ParticlePreset>("particles/" + std::string(name));
        } catch (const DataError& error) {
            Log::Error(fmt::format("No particles '{}': {}", name, error.what()));
        }
        _presets.emplace(std::string(name), preset);
        return preset;
    }

    // Spawns up to count particles, then bursts each With preset at the same origin with the same
    // options but its own Count.
    void Burst(const ParticlePreset& preset, Space space, Vec2 origin, const BurstOptions& options, int count,
               int depth = 0) {
        std::vector<Particle>& pool = space == Space::World ? _world : _screen;
        RandomGenerator& random = Random::Cosmetic();
        // The limit covers both pools together. With 1995 live, a count of 10 spawns 5, and the
        // With presets that follow find no room.
        const auto room = static_cast<int>(kMaxLiveParticles - LiveCount());
        for (int index = 0; index < std::min(count, room); ++index) {
            Particle& particle = pool.emplace_back();
            particle.preset = &preset;
            particle.sprite =
                &preset.Sprites[static_cast<std::size_t>(random.Range(0, static_cast<int>(preset.Sprites.size())))];
            particle.color =
                preset.Colors[static_cast<std::size_t>(random.Range(0, static_cast<int>(preset.Colors.size())))] *
                options.Tint;
            // The box is centred on the origin: an Area 2 wide spreads births from -1 to 1 before
            // scaling.
            const Vec2 spread{random.Range(-0.5f, 0.5f) * preset.Area.x, random.Range(-0.5f, 0.5f) * preset.Area.y};
            particle.position = origin + spread * options.Scale;
            particle.velocity =
                Vec2{1.f, 0.f}.Rotated(Between(random, preset.Angle)) * (Between(random, preset.Speed) * options.Scale);
            particle.scale = options.Scale;
            particle.age = 0.f;
            particle.life = Between(random, preset.Life);
            particle.size = Between(random, preset.Size) * options.Scale;
            particle.rotation = Between(random, preset.Rotation);
            particle.spin = Between(random, preset.Spin);
            // A random starting phase keeps the particles of one burst from turning in step.
            particle.flutter = random.Value();
        }
        if (count > 0)
            EnsureDrawn(space);
        // Runs even for a Count of 0, so a preset may exist just to gather others. One that lists
        // itself bursts five times, at depths 0 to 4.
        if (depth < kMaxWithDepth)
            for (const std::string& other : preset.With)
                if (const ParticlePreset* with = Preset(other))
                    Burst(*with, space, origin, options, with->Count, depth + 1);
    }

    std::size_t LiveCount() const { return _world.size() + _screen.size(); }

    // The UI's pool takes real time capped at kMaxDelta, so a long stall advances it by no more
    // than that.
    void BeginFrame() override {
        Simulate(_world, Time::Delta());
        // The UI's particles go on while the game is paused.
        Simulate(_screen, std::min(Time::RealDelta(), Time::kMaxDelta));
    }

private:
    void EnsureDrawn(Space space) {
        // Tested on each burst, so a layer is made whenever the handle is empty.
        if (space == Space::World && !_layer)
            _layer = Scene::Create("particles").Add<ParticleLayer>(_world);
        if (space == Space::Screen && !_overUi)
            _overUi = Picture::Current().OnDrawOverUi.Subscribe([this](Renderer& renderer) {
                if (!_screen.empty())
                    DrawParticles(renderer, _screen, ScreenUnit());
            });
    }

    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, const ParticlePreset*, std::less<>> _presets;
    std::vector<Particle> _world;
    std::vector<Particle> _screen;
    Handle<ParticleLayer> _layer;
    Subscription _overUi;
};

} // namespace

void ParticlePreset::Validate(const DataNode& node) const {
    const auto require = [&node](std::string_view field, bool condition, std::string_view problem) {
        // Reports at the field itself where the data has it, otherwise at the whole record, since
        // a default can break a rule together with a given value.
        node.Find(field).value_or(node).Require(condition, problem);
    };
    const auto ordered = [](Vec2 range) { return range.x <= range.y; };
    require("Sprites", !Sprites.empty(), "needs at least one sprite");
    // all_of accepts an empty list, which is why emptiness has its own check above.
    require("Sprites", std::ranges::all_of(Sprites, [](const Sprite& sprite) { return bool(sprite); }),
            "needs sprites that exist");
    require("Colors", !Colors.empty(), "needs at least one colour");
    require("Count", Count >= 0, "needs a Count of 0 or more");
    require("Rate", Rate >= 0.f, "needs a Rate of 0 or more");
    // A life above 0 keeps the division age / life defined.
    require("Life", Life.x > 0.f && ordered(Life), "needs a range above 0, the shorter first");
    require("Size", Size.x > 0.f && ordered(Size), "needs a range above 0, the smaller first");
    // These ranges may be negative; just their order matters.
    for (const auto& [field, range] :
         {std::pair{"Speed", Speed}, {"Angle", Angle}, {"Rotation", Rotation}, {"Spin", Spin}})
        require(field, ordered(range), "needs the smaller end first");
    require("Area", Area.x >= 0.f && Area.y >= 0.f, "needs a box of 0 or more");
    require("EndScale", EndScale >= 0.f, "needs 0 or more");
    require("Drag", Drag >= 0.f, "needs 0 or more");
    require("Flutter", Flutter >= 0.f, "needs 0 or more");
    require("FadeIn", FadeIn >= 0.f && FadeIn <= 1.f, "needs a part of the life, from 0 to 1");
    require("FadeOut", FadeOut >= 0.f && FadeOut <= 1.f, "needs a part of the life, from 0 to 1");
    // Fading in must end before fading out begins: 0.25 with 0.75 passes, 0.6 with 0.5 does not.
    require("FadeOut", FadeIn + FadeOut <= 1.f, "with FadeIn, covers more than the whole life");
    // Looks just for the files and loads none of them, so presets that name each other do not
    // recurse here.
    if (const auto with = node.Find("With"))
        for (const DataNode& item : with->Items()) {
            const auto name = item.As<std::string>();
            item.Require(std::filesystem::exists(Assets::Current().PathOf("data/particles/" + name + ".json")),
                         fmt::format("no particles are named '{}'", name));
        }
}

void EmitParticles(std::string_view preset, Vec2 worldPosition, const BurstOptions& options) {
    ParticleSystem& system = ParticleSystem::Current();
    if (const ParticlePreset* found = system.Preset(preset))
        system.Burst(*found, Space::World, worldPosition, options, found->Count);
}

void EmitScreenParticles(std::string_view preset, Vec2 screenPoint, const BurstOptions& options) {
    ParticleSystem& system = ParticleSystem::Current();
    // At 200 pixels a unit, the point (400, 300) becomes (2, -1.5). Drawing multiplies by the unit
    // of that moment, so live particles follow a change of window size.
    if (const ParticlePreset* found = system.Preset(preset))
        system.Burst(*found, Space::Screen, Vec2{screenPoint.x, -screenPoint.y} / ScreenUnit(), options, found->Count);
}

std::size_t LiveParticleCount() {
    const auto* system = Engine::Find<ParticleSystem>();
    return system ? system->LiveCount() : 0;
}

// The preset is looked up once, here; if that fails, the emitter stays idle.
ParticleEmitter::ParticleEmitter(SceneObject& object, std::string_view preset, BurstOptions options)
    : Component(object), Options(options), _preset(ParticleSystem::Current().Preset(preset)) {}

void ParticleEmitter::Update() {
    if (!_preset)
        return;
    // Carries the fraction between frames. At a Rate of 10 and steps of 0.04 s it owes 0.4, 0.8,
    // then 1.2: one is born and 0.2 stays. Births lost to a full pool are not owed again.
    _owed += _preset->Rate * Time::Delta();
    const int count = FloorToInt(_owed);
    _owed -= static_cast<float>(count);
    // A stream brings none of its With presets along: they are for bursts.
    if (count > 0)
        ParticleSystem::Current().Burst(*_preset, Space::World, Position(), Options, count, kMaxWithDepth);
}

} // namespace velmora
