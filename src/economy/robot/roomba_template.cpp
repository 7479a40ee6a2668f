#include "economy/robot/roomba_template.hpp"

#include "economy/floor_layers.hpp"
#include "economy/robot/roomba_character.hpp"
#include "economy/robot/roomba_tasks.hpp"
#include "engine/behaviour/behaviour_tree_runner.hpp"
#include "engine/detection/detector.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_drawable.hpp"

namespace velmora {
namespace {

// The art's own anchor, in its pixels from the top left, as a pivot.
Vec2 PivotOf(const Sprite& sprite, Vec2 anchor) {
    const Vec2 size = sprite.Size();
    if (size.x <= 0.f || size.y <= 0.f)
        return kPivotCenter;
    return {anchor.x / size.x, 1.f - anchor.y / size.y};
}

SpriteRenderer& AddPiece(SceneObject& parent, std::string name, std::string_view address, Vec2 atPixels, int order,
                         Vec2 anchor) {
    Sprite sprite{address};
    const Vec2 pivot = PivotOf(sprite, anchor);
    return AddSprite(parent, std::move(name), std::move(sprite), Vec2{atPixels.x, -atPixels.y} / kPixelsPerUnit, order,
                     pivot);
}

} // namespace

SceneObject& BuildRobotCleaner(SceneObject& parent, GridGraph& floor) {
    RegisterRoombaTasks(BehaviourRegistry::Global());
    const RobotConfig& config = LoadRobotConfig();
    SceneObject& root = parent.AddChild("RobotCleaner");
    root.Add<SortingGroup>();

    // The art's pieces as they sit in its preview: brushes under the shell's front corners, the dome and its visor on
    // top. The brushes lie flat, so they turn inside a squashed holder.
    SceneObject& body = root.AddChild("Body");
    body.SetLocalScale(config.Scale);
    for (const auto& [name, x] : {std::pair{"BrushL", -40.f}, std::pair{"BrushR", 40.f}}) {
        SceneObject& holder = body.AddChild(name);
        holder.SetLocalPosition(Vec2{x, -30.f} / kPixelsPerUnit);
        holder.SetLocalScale(Vec2{1.f, 0.7f});
        AddPiece(holder, "Brush", "robot/brush", {}, 0, {24.f, 24.f});
    }
    AddPiece(body, "Shell", "robot/shell", {}, 1, {62.f, 46.f});
    AddPiece(body, "Dome", "robot/dome", {0.f, -14.f}, 2, {36.f, 48.f});
    AddPiece(body, "Visor", "robot/visor", {0.f, -16.f}, 3, {26.f, 16.f});
    SpriteRenderer& smear = AddPiece(root, "Smear", "robot/smear", {}, 0, {28.f, 20.f});
    smear.Layer = SortingLayer::FloorDecals;

    PathAgent& agent = root.Add<PathAgent>(floor);
    root.Add<RoombaCharacter>(agent, config);
    RangeDetector& detector = root.Add<RangeDetector>(config.CollectRadius);
    detector.SetLayers(kCoinLayer);
    root.Add<MuckoCollectorArea>(config);
    root.Add<BehaviourTreeRunner>(BehaviourTree::LoadAsset("robot"));
    return root;
}

} // namespace velmora
