// The unseen walls and machine bases that sliding coins meet, and the tuning of coins on this floor.
#pragma once

#include "economy/coins/physics/bouncy_coin_feel.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class BouncyCoinJobSystem;

struct CoinFloorSettings {
    CoinMotionSettings Motion;
    float WallThickness = 1.f;
    // A machine's footprint, from its feet, so that coins pile against its front and never slide beneath it.
    Vec2 MachineBaseSize{2.2f, 0.9f};
    Vec2 MachineBaseOffset{0.f, 0.45f};
    VELMORA_RECORD(Motion, WallThickness, MachineBaseSize, MachineBaseOffset)

    void Validate(const DataNode& node) const;
};

// Read from data/coins/motion.json.
const CoinFloorSettings& CoinFloor();

// Four boxes around the floor, reaching a little into it so that no gap opens between a wall and the floor's edge.
SceneObject& BuildCoinWalls(SceneObject& parent, const Rect& floor, float thickness);
void AddMachineCoinBarrier(SceneObject& machine);

// Walls around the floor, the simulation's bounds set to it, and a rebuild at the next tick. Called again whenever
// the floor changes.
void PrepareCoinFloor(BouncyCoinJobSystem& simulation, const Rect& floor);

} // namespace velmora
