/*
 * Picks walkable nodes, at random or by nearness, from the first graph of the active path finder,
 * and returns null when there is no graph. The random pick tries a few samples before it scans the
 * whole graph.
 */
#include "core/utility/graph_node_utility.hpp"

#include "engine/math/random.hpp"

namespace velmora::GraphNodeUtility {
namespace {

// Reused by the full scan, so that it allocates only the first time; empty between calls.
std::vector<const GraphNode*> walkableNodesBuffer;

const GridGraph* FirstGraph() {
    const PathFinding* pathFinding = PathFinding::Active();
    return pathFinding && !pathFinding->Graphs.empty() ? pathFinding->Graphs.front().get() : nullptr;
}

bool IsValidTarget(const GridGraph& graph, const GraphNode& node, const GraphNode* reachableFrom) {
    // Without a starting node, being walkable is enough.
    return node.Walkable && (!reachableFrom || graph.IsPathPossible(*reachableFrom, node));
}

} // namespace

const GraphNode* GetRandomWalkableNode(const GraphNode* reachableFrom) {
    const GridGraph* graph = FirstGraph();
    if (!graph)
        return nullptr;
    const std::span<const GraphNode> nodes = graph->Nodes();
    const int count = static_cast<int>(nodes.size());
    // Unsuitable draws are thrown away, so suitable nodes keep equal chances. An empty graph skips
    // the sampling and ends with null.
    for (int attempt = 0; count > 0 && attempt < RandomSampleAttempts; ++attempt)
        if (const GraphNode& node = nodes[static_cast<std::size_t>(Random::Range(0, count))];
            IsValidTarget(*graph, node, reachableFrom))
            return &node;

    // Reached when sampling found nothing, as can happen if few nodes suit. The scan finds a
    // suitable node whenever one exists. The buffer is shared, so calls must not overlap on
    // different threads.
    walkableNodesBuffer.clear();
    for (const GraphNode& node : nodes)
        if (IsValidTarget(*graph, node, reachableFrom))
            walkableNodesBuffer.push_back(&node);
    const GraphNode* picked = walkableNodesBuffer.empty() ? nullptr
                                                          : walkableNodesBuffer[static_cast<std::size_t>(Random::Range(
                                                                0, static_cast<int>(walkableNodesBuffer.size())))];
    walkableNodesBuffer.clear();
    return picked;
}

const GraphNode* GetNearestWalkableNode(Vec2 position) {
    const GridGraph* graph = FirstGraph();
    return graph ? graph->GetNearest(position, true) : nullptr;
}

} // namespace velmora::GraphNodeUtility
