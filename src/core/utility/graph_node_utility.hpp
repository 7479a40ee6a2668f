// Random and nearest walkable nodes of the floor's path-finding graph, for spawn points and wander targets.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/pathfinding/grid_graph.hpp"

namespace velmora::GraphNodeUtility {

// Random picks tried before every node is looked at.
inline constexpr int RandomSampleAttempts = 32;

// A walkable node, reachable from the given one if any; null when there is none, or no graph.
const GraphNode* GetRandomWalkableNode(const GraphNode* reachableFrom = nullptr);
const GraphNode* GetNearestWalkableNode(Vec2 position);

} // namespace velmora::GraphNodeUtility
