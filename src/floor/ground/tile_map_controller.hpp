// Sits on the root of every floor object, the authored designs and the custom floor alike, and shows or hides it.
#pragma once

#include "engine/base/event.hpp"
#include "engine/tilemap/tilemap.hpp"

namespace velmora {

struct RuntimeTilemapData;

class TileMapController : public Component {
public:
    // Without a map it takes the first one on its object or below it.
    explicit TileMapController(SceneObject& object, Tilemap* tilemap = nullptr);

    void SetActivation(bool isActive);
    // Paints the floor's cells over the template's; a cell whose tile is gone is skipped.
    void ApplyCustomData(const RuntimeTilemapData& data);

    Tilemap* GetTilemap() const { return _tilemap.Get(); }
    void GatherReferences();

    Event<> OnActivated;
    Event<> OnDeactivated;

private:
    Handle<Tilemap> _tilemap;
};

} // namespace velmora
