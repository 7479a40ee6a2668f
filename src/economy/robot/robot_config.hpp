// The robot cleaner's tunable numbers, read from data/robot.json.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"

namespace velmora {

struct RobotConfig {
    // World units a second, without and with the poop shop's speed boost.
    float BaseSpeed = 1.f;
    float BoostedSpeed = 3.f;
    // Around the robot's centre; a poop coin that comes this close is swept up.
    float CollectRadius = 0.35f;
    float Scale = 0.85f;
    // How long the smear of a collected coin stays before it fades, and how long the fade takes.
    float DirtCleanDelay = 0.3f;
    float DirtFadeTime = 0.2f;
    // Turns of the brushes a second while the robot drives.
    float BrushTurnsPerSecond = 2.f;
    VELMORA_RECORD(BaseSpeed, BoostedSpeed, CollectRadius, Scale, DirtCleanDelay, DirtFadeTime, BrushTurnsPerSecond)

    void Validate(const DataNode& node) const;
};

const RobotConfig& LoadRobotConfig();

} // namespace velmora
