/*
 * Lays the box colliders that hold coins on the floor and hands that floor to the simulation.
 * Walls and machine bases share the coin barrier layer, the only one the simulation is told to
 * gather. Coins meet segments copied from these boxes, so a box added or moved later has no effect
 * until the next rebuild.
 */
#include "economy/coins/physics/coin_floor.hpp"

#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "economy/floor_layers.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"

namespace velmora {
namespace {

constexpr float kWallOverlap = 0.05f;
constexpr std::string_view kWallsName = "CoinWalls";

} // namespace

void CoinFloorSettings::Validate(const DataNode& node) const {
    node.Require(WallThickness > 0.f, "WallThickness must be above 0");
    node.Require(MachineBaseSize.x > 0.f && MachineBaseSize.y > 0.f, "MachineBaseSize must be above 0");
}

const CoinFloorSettings& CoinFloor() {
    return LoadData<CoinFloorSettings>("coins/motion");
}

SceneObject& BuildCoinWalls(SceneObject& parent, const Rect& floor, float thickness) {
    SceneObject& walls = parent.AddChild(std::string(kWallsName));
    // The bottom and top walls also fill the corners, so the side walls need only the floor's
    // height. For a floor from (0, 0) to (10, 6) and a thickness of 1, the bottom wall runs from
    // (-1, -1) to (11, 0.05) and the left one from (-1, 0) to (0.05, 6).
    const Rect sides[] = {
        {{floor.min.x - thickness, floor.min.y - thickness}, {floor.max.x + thickness, floor.min.y + kWallOverlap}},
        {{floor.min.x - thickness, floor.max.y - kWallOverlap}, {floor.max.x + thickness, floor.max.y + thickness}},
        {{floor.min.x - thickness, floor.min.y}, {floor.min.x + kWallOverlap, floor.max.y}},
        {{floor.max.x - kWallOverlap, floor.min.y}, {floor.max.x + thickness, floor.max.y}},
    };
    for (const Rect& side : sides) {
        SceneObject& wall = walls.AddChild("Wall");
        wall.SetPosition(side.Center());
        wall.Add<BoxCollider>(side.Size(), Vec2{}, kCoinBarrierLayer);
    }
    return walls;
}

void AddMachineCoinBarrier(SceneObject& machine) {
    const CoinFloorSettings& settings = CoinFloor();
    machine.Add<BoxCollider>(settings.MachineBaseSize, settings.MachineBaseOffset, kCoinBarrierLayer);
}

void PrepareCoinFloor(BouncyCoinJobSystem& simulation, const Rect& floor) {
    SceneObject& owner = simulation.Object();
    // The old walls are found by name, so this must come before new ones are added under that same
    // name.
    if (SceneObject* old = owner.Find(kWallsName))
        old->Destroy();
    BuildCoinWalls(owner, floor, CoinFloor().WallThickness);
    simulation.SetBounceLayerMask(kCoinBarrierLayer);
    // Setting the mask does not ask for a rebuild, but setting the bounds does, and that rebuild
    // applies both.
    simulation.SetWorldBounds(floor);
}

} // namespace velmora
