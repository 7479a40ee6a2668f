// An image whose texture repeats and can slide inside its box, and the component that keeps it sliding: for the
// moving sheen of backdrops and bars.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/box.hpp"

#include <utility>
#include <vector>

namespace velmora {

// A texture drawn through a window onto it: the part shown starts at UvOffset and spans UvSize, 1 being a whole
// texture, y down; the texture repeats past its edges.
class RawImage : public ui::Element {
public:
    explicit RawImage(SceneObject& object, Sprite art = {}) : Element(object), Art(std::move(art)) {}

    // The pieces of the box, each with the part of the texture that it shows.
    struct Tile {
        Rect Area;
        Rect Part;
    };
    static std::vector<Tile> Tiles(Vec2 boxSize, Vec2 uvOffset, Vec2 uvSize);

    void Draw(Renderer& renderer) const override;

    Sprite Art;
    Color Tint;
    Vec2 UvOffset;
    Vec2 UvSize{1.f, 1.f};
};

class UIGradientScroller : public Component {
public:
    explicit UIGradientScroller(SceneObject& object, Vec2 speed = {}) : Component(object), scrollSpeed(speed) {}

    // Texture widths a second, in game time: it stands still while the game is paused.
    Vec2 scrollSpeed;

private:
    void OnStart() override;
    void Update() override;

    Handle<RawImage> _rawImage;
    Vec2 _uvOffset;
};

} // namespace velmora
