// The base of everything that is drawn in the world, and the groups that keep an object's pieces together.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <cstdint>

namespace velmora {

class Renderer;

// Back to front. Within a layer the higher order is in front, and of equal orders the one made later.
enum class SortingLayer { Floor, FloorDecals, Objects, Effects, WorldUi, Cursor };

// A world offset in the coordinates that WorldDrawable::Draw uses.
constexpr Vec2 ToArt(Vec2 world) {
    return {world.x * kPixelsPerUnit, -world.y * kPixelsPerUnit};
}

// Sorts the drawables on and below its object as one, and tints them. Pieces outside the Objects layer keep their own
// place, and so does a group inside a group.
class SortingGroup : public Component {
public:
    explicit SortingGroup(SceneObject& object, SortingLayer layer = SortingLayer::Objects, int order = 0);

    SortingLayer Layer;
    int Order;
    Color Tint;
    Color Flash = Color::Clear();

private:
    friend class Picture;

    std::uint32_t _serial;
};

class WorldDrawable : public Component {
public:
    explicit WorldDrawable(SceneObject& object, int order = 0, SortingLayer layer = SortingLayer::Objects);
    ~WorldDrawable() override;

    // The renderer is set to the object's own space in art pixels (100 to a unit, y down) and carries the tint.
    // Many frames are never drawn: change nothing here.
    virtual void Draw(Renderer& renderer) const = 0;

    SortingLayer Layer;
    int Order;
    Color Tint;
    // Replaces the colours by as much as its alpha.
    Color Flash = Color::Clear();

private:
    friend class Picture;

    std::size_t _entryIndex = 0;
    std::uint32_t _serial = 0;
    Handle<SortingGroup> _group;
    std::uint32_t _groupsVersion = 0;
    const SceneObject* _groupSoughtUnder = nullptr;
};

} // namespace velmora
