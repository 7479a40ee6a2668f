// Sits on the root of every floor object, the authored designs and the custom floor alike, and shows or hides it.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tilemap/tilemap.hpp"
#include "engine/tween/tween.hpp"

namespace velmora {

struct RuntimeTilemapData;

class TileMapController : public Component {
public:
    // Without a map it takes the first one on its object or below it.
    explicit TileMapController(SceneObject& object, Tilemap* tilemap = nullptr);

    // Showing the floor washes it in with a warm flash.
    void SetActivation(bool isActive);
    float ArrivalFlash() const { return _tilemap ? _tilemap->Flash.a : 0.f; }
    // Paints the floor's cells over the template's; a cell whose tile is gone is skipped.
    void ApplyCustomData(const RuntimeTilemapData& data);

    Tilemap* GetTilemap() const { return _tilemap.Get(); }
    void GatherReferences();

    Event<> OnActivated;
    Event<> OnDeactivated;

private:
    Handle<Tilemap> _tilemap;
    Tween _arrival;
};

} // namespace velmora
