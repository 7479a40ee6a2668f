// Draws sprites and shapes in painter's order. All of its coordinates have y pointing down.
#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/image.hpp"
#include "engine/render/screen_effects.hpp"
#include "engine/render/sprite.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace velmora {

struct Paint {
    Paint(Color tint = {}, bool additive = false, Color flash = Color::Clear())
        : Tint(tint), Additive(additive), Flash(flash) {}

    Color Tint;
    bool Additive;
    // Replaces the picture's colours by as much as its alpha, keeping the outline.
    Color Flash;
};

struct Borders {
    float Left = 0.f;
    float Top = 0.f;
    float Right = 0.f;
    float Bottom = 0.f;
};

class Renderer {
public:
    static constexpr Rect kWhole{{0.f, 0.f}, {1.f, 1.f}};

    // What Draw calls are subject to. A frame begins in window pixels, with the origin at the top left.
    struct State {
        Transform ToScreen;
        // In window pixels.
        Rect Clip;
        Color Tint;
        Color Flash = Color::Clear();
    };

    // Puts the state back as it found it.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(Renderer& renderer) : _renderer(renderer), _saved(renderer._state) {}
        ~Scope() { _renderer._state = _saved; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Renderer& _renderer;
        State _saved;
    };

    virtual ~Renderer() = default;

    Scope Save() { return Scope(*this); }
    const State& GetState() const { return _state; }
    void SetState(const State& state) { _state = state; }
    void SetTransform(const Transform& toScreen) { _state.ToScreen = toScreen; }
    void Concat(const Transform& inner) { _state.ToScreen = _state.ToScreen * inner; }
    void MultiplyTint(Color tint) { _state.Tint = _state.Tint * tint; }
    // Narrows the clip to the upright box around the rectangle. It costs no draw call.
    void ClipTo(const Rect& rect);
    bool IsVisible(const Rect& rect) const;
    // Window pixels for one unit of the present coordinates.
    float PixelScale() const;

    // Stretches `part` of the sprite (0 to 1 from its top left) over the rectangle.
    void Draw(const Sprite& sprite, const Rect& rect, const Paint& paint = {}, const Rect& part = kWhole);
    // At the sprite's own size times `scale`, turned counter-clockwise.
    void DrawAt(const Sprite& sprite, Vec2 center, Vec2 scale = {1.f, 1.f}, float degrees = 0.f,
                const Paint& paint = {});
    // The borders are in art pixels and are drawn at `borderScale`, or smaller where they would not fit.
    void DrawNineSlice(const Sprite& sprite, const Rect& rect, const Borders& borders, const Paint& paint = {},
                       float borderScale = 1.f);
    // The sector from twelve o'clock that covers `amount` of a turn.
    void DrawRadial(const Sprite& sprite, const Rect& rect, float amount, const Paint& paint = {},
                    bool clockwise = true);
    void Fill(const Rect& rect, const Paint& paint);
    void FillGradient(const Rect& rect, Color top, Color bottom);
    void FillConvex(std::span<const Vec2> points, const Paint& paint);
    void DrawLine(Vec2 from, Vec2 to, float width, const Paint& paint);

    void BeginFrame(Vec2Int size, Color background);
    void EndFrame(const ScreenEffects& effects);
    virtual Image ReadPixels() = 0;
    // Waits until the frame has really been drawn.
    virtual void Finish() = 0;
    // Of the last frame.
    virtual int DrawCalls() const = 0;

protected:
    struct Vertex {
        Vec2 Position;
        Vec2 Texel;
        // Premultiplied. The result is texture * Tint + texture alpha * Glow.
        std::array<std::uint8_t, 4> Tint;
        std::array<std::uint8_t, 4> Glow;
    };

    // Makes the sprite current at about `scale` window pixels for each art pixel, and says where its texels lie.
    virtual Rect Bind(const Sprite& sprite, float scale) = 0;
    // Makes plain white current, and says where it lies.
    virtual Vec2 BindWhite() = 0;
    virtual void OnBeginFrame(Vec2Int size, Color background) = 0;
    virtual void OnEndFrame(const ScreenEffects& effects) = 0;

    // Four vertices for each quad that has not been drawn yet.
    std::vector<Vertex> _quads;

private:
    struct Corners {
        std::array<Vec2, 4> points;
        Rect bounds;
    };
    struct ShadeInputs {
        Color stateTint, stateFlash, tint, flash;
        bool additive;
        bool operator==(const ShadeInputs&) const = default;
    };

    Vertex Shade(const Paint& paint) const;
    Corners ToScreen(const Rect& rect) const;
    void AddRect(const Rect& rect, const Rect& texels, Vertex shade);
    void AddCorners(const Corners& corners, const Rect& texels, Vertex shade);
    void AddPolygon(std::span<const Vertex> corners);
    void AddFan(std::span<const Vertex> corners);

    State _state;
    mutable std::optional<std::pair<ShadeInputs, Vertex>> _lastShade;
};

// Takes every call and shows nothing.
class NullRenderer : public Renderer {
public:
    Image ReadPixels() override { return {}; }
    void Finish() override {}
    int DrawCalls() const override { return 0; }

protected:
    Rect Bind(const Sprite&, float) override { return {}; }
    Vec2 BindWhite() override { return {}; }
    void OnBeginFrame(Vec2Int, Color) override { _quads.clear(); }
    void OnEndFrame(const ScreenEffects&) override {}
};

} // namespace velmora
