// Shows one sprite in the world.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/world_drawable.hpp"
#include "engine/scene/scene_object.hpp"

#include <string>
#include <utility>

namespace velmora {

inline constexpr Vec2 kPivotCenter{0.5f, 0.5f};
inline constexpr Vec2 kPivotFeet{0.5f, 0.f};

class SpriteRenderer : public WorldDrawable {
public:
    explicit SpriteRenderer(SceneObject& object, Sprite sprite = {}, int order = 0, Vec2 pivot = kPivotCenter)
        : WorldDrawable(object, order), Pivot(pivot), _sprite(std::move(sprite)) {}

    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    // The upright box around the sprite, in the world.
    Rect Bounds() const;

    void Draw(Renderer& renderer) const override;

    // The point of the sprite that lies on the object: (0, 0) is its bottom left, (1, 1) its top right.
    Vec2 Pivot;
    bool FlipX = false;
    bool Additive = false;

private:
    Rect ArtRect() const;

    Sprite _sprite;
};

// A new child that shows a sprite.
SpriteRenderer& AddSprite(SceneObject& parent, std::string name, Sprite sprite, Vec2 localPosition = {}, int order = 0,
                          Vec2 pivot = kPivotCenter);

} // namespace velmora
