// Builds a robot cleaner: its pieces, its path agent on the floor's walk graph, its tree and its collecting area.
#pragma once

namespace velmora {

class GridGraph;
class SceneObject;

SceneObject& BuildRobotCleaner(SceneObject& parent, GridGraph& floor);

} // namespace velmora
