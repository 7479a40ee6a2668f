// The casino room around the floor: its walls and trim, and the props that stand along the edges and aisles.
#pragma once

#include "core/sorting/dynamic_sorting.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"

#include <string_view>

namespace velmora {

class Assets;
struct GroundLayout;

// A prop that stands on the floor, sorted by its foot among machines and gamblers.
class FloorProp : public Component, public IDynamicSorting {
public:
    // The foot lies that far from the object, for a piece that hangs above the floor.
    FloorProp(SceneObject& object, SpriteRenderer& renderer, Vec2 footOffset = {})
        : Component(object), _renderer(renderer), _footOffset(footOffset) {}

    void UpdateSortingOrder(int sortingOrder) override;
    Vec2 GetPosition() const override { return Position() + _footOffset; }
    // The floor it stands on, in world units.
    Rect Footprint() const;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Handle<SpriteRenderer> _renderer;
    Vec2 _footOffset;
};

// "CasinoRoom": the walls and props that every floor design shares.
SceneObject& BuildCasinoRoom(SceneObject& parent);
SceneObject& BuildCasinoRoom(SceneObject& parent, const GroundLayout& layout);

// A design's template and the custom floor's.
SceneObject& BuildCasinoGround(SceneObject& parent, std::string_view templateAddress);
SceneObject& BuildCustomFloor(SceneObject& parent);

// The designs' templates, the custom floor's and the room's.
void RegisterFloorTemplates(Assets& assets);

} // namespace velmora
