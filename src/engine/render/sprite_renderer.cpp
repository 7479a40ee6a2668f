/*
 * Works out where a sprite lies around its object's pivot and hands it to the renderer. ArtRect
 * measures in art pixels with y down, the space Draw already runs in, while Bounds turns y up and
 * divides by kPixelsPerUnit before applying the world transform.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/render/renderer.hpp"

namespace velmora {

Rect SpriteRenderer::ArtRect() const {
    const Vec2 size = _sprite.Size();
    // Flipping mirrors the sprite about the object: at width 100 and pivot x 0.25, it spans -25 to
    // 75 unflipped and -75 to 25 flipped.
    const float pivotX = FlipX ? 1.f - Pivot.x : Pivot.x;
    // Art pixels point down, the pivot counts up from the bottom.
    return {{-pivotX * size.x, -(1.f - Pivot.y) * size.y}, {(1.f - pivotX) * size.x, Pivot.y * size.y}};
}

Rect SpriteRenderer::Bounds() const {
    const Rect art = ArtRect();
    const Transform& world = Object().WorldTransform();
    const auto toWorld = [&](Vec2 corner) { return world.Apply(Vec2{corner.x, -corner.y} / kPixelsPerUnit); };
    const std::array corners{toWorld(art.min), toWorld({art.max.x, art.min.y}), toWorld(art.max),
                             toWorld({art.min.x, art.max.y})};
    // Starting from a real corner keeps the world origin out of the box. All four are needed,
    // since after a rotation any of them may be the outermost.
    Rect bounds{corners[0], corners[0]};
    for (const Vec2 corner : corners)
        bounds = {Min(bounds.min, corner), Max(bounds.max, corner)};
    return bounds;
}

void SpriteRenderer::Draw(Renderer& renderer) const {
    if (!_sprite)
        return;
    // Swapped left and right edges mirror the picture only; ArtRect has already moved the
    // rectangle.
    const Rect part = FlipX ? Rect{{1.f, 0.f}, {0.f, 1.f}} : Renderer::kWhole;
    renderer.Draw(_sprite, ArtRect(), Paint(Color::White(), Additive), part);
}

SpriteRenderer& AddSprite(SceneObject& parent, std::string name, Sprite sprite, Vec2 localPosition, int order,
                          Vec2 pivot) {
    SceneObject& child = parent.AddChild(std::move(name));
    child.SetLocalPosition(localPosition);
    return child.Add<SpriteRenderer>(std::move(sprite), order, pivot);
}

} // namespace velmora
