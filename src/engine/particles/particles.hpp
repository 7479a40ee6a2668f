// Bursts and streams of short-lived sprites, from the presets in data/particles/*.json.
#pragma once

#include "engine/data/record.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/world_drawable.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Each Vec2 but Area and Gravity is a range to draw from. Lengths are world units, or 100 canvas pixels over the UI.
struct ParticlePreset {
    std::vector<Sprite> Sprites;
    std::vector<Color> Colors{Color::White()};
    // For a burst.
    int Count = 10;
    // A second, for an emitter.
    float Rate = 10.f;
    Vec2 Life{0.5f, 0.9f};
    Vec2 Speed{1.f, 3.f};
    // Degrees counter-clockwise from the right.
    Vec2 Angle{0.f, 360.f};
    // The width of a particle.
    Vec2 Size{0.2f, 0.35f};
    // The size at the end of its life, as a factor.
    float EndScale = 1.f;
    Vec2 Rotation;
    Vec2 Spin;
    // The box in which they are born.
    Vec2 Area;
    Vec2 Gravity;
    float Drag = 0.f;
    // The parts of its life over which it fades in and out.
    float FadeIn = 0.f;
    float FadeOut = 0.35f;
    // Turns a second about its own axis, like confetti.
    float Flutter = 0.f;
    bool Additive = false;
    // Presets that burst along with this one; an emitter's stream brings none.
    std::vector<std::string> With;

    VELMORA_RECORD(Sprites, Colors, Count, Rate, Life, Speed, Angle, Size, EndScale, Rotation, Spin, Area, Gravity,
                   Drag, FadeIn, FadeOut, Flutter, Additive, With)
    void Validate(const DataNode& node) const;
};

// Past this many, in the world and over the UI together, new particles are not born.
inline constexpr std::size_t kMaxLiveParticles = 2000;

struct BurstOptions {
    float Scale = 1.f;
    Color Tint;
};

// An unknown preset logs an error.
void EmitParticles(std::string_view preset, Vec2 worldPosition, const BurstOptions& options = {});
// Over the UI, at a point in window pixels. These go on in real time while the game is paused.
void EmitScreenParticles(std::string_view preset, Vec2 screenPoint, const BurstOptions& options = {});
std::size_t LiveParticleCount();

// Streams a preset from its object at its Rate, on game time, for as long as it is enabled. What it has emitted stays
// behind.
class ParticleEmitter : public Component {
public:
    ParticleEmitter(SceneObject& object, std::string_view preset, BurstOptions options = {});

    void Update() override;

    BurstOptions Options;

private:
    const ParticlePreset* _preset;
    float _owed = 0.f;
};

} // namespace velmora
