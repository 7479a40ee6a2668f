// Lays out every gambler skin and special character on a strip of carpet beside a machine, at the floor's zoom, in
// each facing and each moment of their animation, and on the real floor of a new game; saves a screenshot of each.
#include "app/game.hpp"
#include "app/game_scene_processor.hpp"
#include "characters/body/gambler_body.hpp"
#include "characters/body/gambler_skin_data.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/base/files.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"

#include <fmt/format.h>
#include <iostream>

using namespace velmora;

namespace {

namespace fs = std::filesystem;

// Half the view's height at the zoom a new floor opens with (the camera frames 27.4 units across) at 16:9.
constexpr float kFloorOrthoSize = 27.4f / (16.f / 9.f) / 2.f;
constexpr Vec2Int kScreen{1280, 720};

// One frozen moment of a body, applied by Hold. The defaults give a body facing front at the very
// start of Idle, which is what the facing sheets build on.
struct Pose {
    // Names the file of a facing sheet, as in facing-front.png.
    std::string_view Label;
    Vec2 Walk{0.f, -1.f};
    std::string_view State = "Idle";
    // Into the state, as a fraction of its length.
    float At = 0.f;
    // Becomes the animator's Velocity, 1 or 0.
    bool Moving = false;
};

// Only the walk direction differs here; state, moment and movement keep Pose's defaults.
constexpr Pose kFacings[] = {
    {"front", {0.f, -1.f}}, {"back", {0.f, 1.f}}, {"right", {1.f, 0.f}}, {"left", {-1.f, 0.f}}};

// Some states belong to certain bodies only. Sheet skips a pose whose state the body's animation
// set lacks, so the list can be given to every body.
constexpr Pose kStates[] = {
    {"idle", {0.f, -1.f}, "Idle", 0.5f},
    {"blink", {0.f, -1.f}, "Idle", 0.83f},
    {"walk", {1.f, 0.f}, "Walk", 0.25f, true},
    {"walk-back", {0.f, 1.f}, "Walk", 0.75f, true},
    {"spin", {0.f, 1.f}, "Spin", 0.25f},
    {"spin-pulled", {0.f, -1.f}, "Spin", 0.55f},
    {"tired", {0.f, -1.f}, "Tired", 0.2f},
    {"sleep", {0.f, -1.f}, "Sleep", 0.5f},
    {"poop", {0.f, -1.f}, "Poop", 0.4f},
    {"poop-puff", {0.f, -1.f}, "Poop", 0.68f},
    {"poked", {0.f, -1.f}, "Poked", 0.22f},
    {"wake-up", {0.f, -1.f}, "WakeUp", 0.35f},
    {"cheer", {0.f, -1.f}, "Cheer", 0.3f},
    // The cheater's own.
    {"snatch", {0.f, -1.f}, "Snatch", 0.4f},
    {"caught", {0.f, -1.f}, "Caught", 0.5f},
};

void Step(Game& game, int frames) {
    for (int frame = 0; frame < frames; ++frame)
        game.Step();
}

// Puts sprites at the centres of unit squares, from the square holding the view's lower left
// corner. With the view from -13.7 to 13.7 they run from -13.5 to 14.5. The extra unit in the
// loops' limits closes the gap that would show where an edge falls before the middle of a square.
// It reads the camera, which must be set up first.
void Carpet(SceneObject& root) {
    const Rect view = Camera::Main().VisibleRect();
    for (float x = std::floor(view.min.x) + 0.5f; x < view.max.x + 1.f; x += 1.f)
        for (float y = std::floor(view.min.y) + 0.5f; y < view.max.y + 1.f; y += 1.f)
            AddSprite(root, "Carpet", "floor/carpet_base", {x, y}).Layer = SortingLayer::Floor;
}

// The cabinet and topper of a cherry machine, where a real one stands, to judge the characters' size by.
void Machine(SceneObject& root, Vec2 at) {
    // The parts are placed relative to this parent, so the topper stays 2.57 units above the
    // cabinet's origin wherever the machine is put.
    SceneObject& machine = root.AddChild("Machine");
    machine.SetLocalPosition(at);
    machine.Add<SortingGroup>();
    AddSprite(machine, "Cabinet", "machines/cherry/cabinet", {}, 0, {120.f / 260.f, 0.f});
    AddSprite(machine, "Topper", "machines/cherry/topper", {0.f, 2.57f}, 1);
}

// Sets the parameters to agree with the state before playing it, then stops the animator. Walk_X
// and Walk_Y carry the facing, even for a body that stands still. The body must have an animator,
// as the pointer is dereferenced unchecked.
void Hold(GamblerBody& body, const Pose& pose) {
    Animator& animator = *body.GetAnimator();
    animator.SetFloat("Walk_X", pose.Walk.x);
    animator.SetFloat("Walk_Y", pose.Walk.y);
    animator.SetFloat("Velocity", pose.Moving ? 1.f : 0.f);
    animator.SetBool("Tired", pose.State == "Tired");
    animator.SetBool("Sleeping", pose.State == "Sleep");
    animator.Play(pose.State, pose.At);
    // Still, so that every body on the sheet shows the chosen moment.
    animator.Speed = 0.f;
}

// Gives the body names of the skins that can be bought, in the order of the skin data, then the
// four specials. A skin without the purchasable trait is left out. Both callers have a Game
// running when they ask.
std::vector<std::string> AllBodies() {
    std::vector<std::string> bodies;
    for (const GamblerSkinData& skin : GamblerSkins().Skins)
        if (skin.HasTrait<PurchasableGamblerSkinTrait>())
            bodies.push_back(skin.BodyTemplateReference);
    for (const char* special : {"whale", "gorvak", "pit_boss", "cheater"})
        bodies.emplace_back(special);
    return bodies;
}

// Runs two frames before saving, so that the picture takes in what was built or posed just before
// the call.
void Shoot(Game& game, const fs::path& file) {
    Step(game, 2);
    Picture::Current().SaveScreenshot(file);
    std::cout << file.string() << '\n';
}

// One sheet: the bodies in rows, each in one pose, with a machine at the start of the first row.
// No bodies stands for every skin that is sold and every special character.
void Sheet(const fs::path& file, std::vector<std::string> bodies, const std::vector<Pose>& poses, bool auras = false) {
    // A new name for each sheet gives its game an empty data folder of its own. The inner block
    // closes the game before that folder is removed.
    const fs::path data = fs::temp_directory_path() / ("velmora-bodies-" + NewGuid());
    {
        Game game(
            {.Core = {.DataFolder = data}, .ScreenSize = kScreen, .Window = WindowKind::Offscreen, .Boot = false});
        // Has to come before the carpet and the layout, which both work from the camera's visible
        // rectangle.
        Camera::Main().OrthoSize = kFloorOrthoSize;
        Camera::Main().Position = {};
        // Filled in only now because AllBodies reads the skin data, for which this sheet's game
        // must be running.
        if (bodies.empty())
            bodies = AllBodies();
        SceneObject& root = Scene::Current().Root().AddChild("Sheet");
        Carpet(root);
        const Rect view = Camera::Main().VisibleRect();
        const std::size_t count = bodies.size() * poses.size();
        // The count is taken before any pose is skipped. The 15 states of one body get 8 columns
        // and so at most two rows; more than 24 places get 9 narrower columns. Aura sheets use 4,
        // to leave room for the wider effects.
        const int columns = auras ? 4 : count > 24 ? 9 : 8;
        // Four units of the width are kept back, mostly for the machine at the left: a 27.4 wide
        // view with 8 columns gives 2.925 a column.
        const float spacing = (view.Size().x - 4.f) / static_cast<float>(columns);
        Machine(root, {view.min.x + 1.6f, view.max.y - 4.6f});
        std::size_t index = 0;
        for (const std::string& name : bodies) {
            for (const Pose& pose : poses) {
                // The name is checked first because the second test dereferences the body found. A
                // skipped pose doesn't advance the index, so it leaves no gap on the sheet.
                if (!GamblerSkins().FindBody(name) ||
                    !LoadData<AnimationSet>("animations/" + GamblerSkins().FindBody(name)->Animations).Find(pose.State))
                    continue;
                // Fills row by row: with 8 columns, index 10 lands in column 2 of row 1, both
                // counted from 0.
                const int column = static_cast<int>(index % static_cast<std::size_t>(columns));
                const int row = static_cast<int>(index / static_cast<std::size_t>(columns));
                SceneObject& spot = root.AddChild(name);
                // Rows go down from the top of the view. Without auras the first row shares the
                // machine's height, 4.6 below the top, which lets the sizes be compared; with
                // auras the rows start lower and stand 6.2 apart instead of 3.
                spot.SetLocalPosition(
                    {view.min.x + 3.6f + spacing * (static_cast<float>(column) + 0.5f),
                     view.max.y - (auras ? 5.6f : 4.6f) - static_cast<float>(row) * (auras ? 6.2f : 3.f)});
                GamblerBody& body = BuildGamblerBody(spot, name);
                // Shows these parts whatever the pose is; a body without one of them is left as it
                // is.
                if (auras)
                    for (const char* part : {"Aura", "Snatch"})
                        if (SceneObject* piece = body.Object().Find(part))
                            piece->SetActive(true);
                // The frames run here for later bodies don't move the earlier ones on, since Hold
                // has set their animators' speed to 0.
                Step(game, 1);
                Hold(body, pose);
                ++index;
            }
        }
        Shoot(game, file);
    }
    // With an error code the removal doesn't throw, so a folder that can't be deleted doesn't fail
    // the run.
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

// The real floor of a new game, at the zoom it opens with: characters about its first machine, the specials with their
// auras shown.
void Floor(const fs::path& file) {
    const fs::path data = fs::temp_directory_path() / ("velmora-bodies-" + NewGuid());
    {
        Game game({.Core = {.DataFolder = data}, .ScreenSize = kScreen, .Window = WindowKind::Offscreen});
        // Waits for the start-up to finish, but for 600 frames at most, so a start that hangs
        // can't hold the tool for ever.
        for (int frame = 0; frame < 600 && GameSceneProcessor::CurrentStatus() == GameSceneProcessor::Status::Starting;
             ++frame)
            game.Step();
        StateManager::Instance().ChangeState<GameMainState>();
        Step(game, 2);
        // Closes popups until none is active, as closing one may bring up the next; they would
        // cover the floor in the screenshot.
        while (PopupManager::Instance().GetActivePopup())
            PopupManager::Instance().CloseActivePopup();
        Step(game, 120);
        const auto& machines = SlotMachinesManager::Instance().SpawnedMachines();
        // The cast is placed around the first machine, so without one there is nothing to shoot.
        // The exception reaches main, which prints it and returns 1.
        if (machines.empty() || !machines.front())
            throw std::runtime_error("the floor has no machine");
        const Vec2 machine = machines.front()->Position();
        // Offsets are from the machine, so the group keeps its shape wherever the floor has put
        // it. Lou, for one, stands 0.9 below it and faces up, towards the cabinet.
        const struct {
            std::string_view body;
            Vec2 offset;
            Pose pose;
            bool aura;
        } cast[] = {
            {"lou", {0.f, -0.9f}, {"spin", {0.f, 1.f}, "Spin", 0.25f}, false},
            {"duck", {-2.2f, -0.4f}, {"walk", {1.f, 0.f}, "Walk", 0.25f, true}, false},
            {"nana", {2.3f, -0.5f}, {"sleep", {0.f, -1.f}, "Sleep", 0.5f}, false},
            {"wizard", {3.6f, 0.6f}, {"cheer", {0.f, -1.f}, "Cheer", 0.3f}, false},
            {"whale", {-4.8f, -1.2f}, {"idle", {0.f, -1.f}, "Idle", 0.5f}, true},
            {"gorvak", {5.6f, -3.2f}, {"poop", {0.f, -1.f}, "Poop", 0.68f}, true},
            {"pit_boss", {-1.f, -4.2f}, {"walk", {-1.f, 0.f}, "Walk", 0.6f, true}, true},
            {"cheater", {-6.2f, 2.2f}, {"snatch", {0.f, -1.f}, "Snatch", 0.4f}, true},
        };
        for (const auto& member : cast) {
            SceneObject& spot = Scene::Current().Root().AddChild(std::string(member.body));
            // The world position is set here, because the machine's own position is added to the
            // offset.
            spot.SetPosition(machine + member.offset);
            GamblerBody& body = BuildGamblerBody(spot, member.body);
            if (member.aura)
                if (SceneObject* aura = body.Object().Find("Aura"))
                    aura->SetActive(true);
            // The floor itself keeps running through these frames, while the members already held
            // stay in their poses.
            Step(game, 1);
            Hold(body, member.pose);
        }
        Shoot(game, file);
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velmora-bodies FOLDER\n";
        return 1;
    }
    const fs::path folder = argv[1];
    try {
        // Makes missing parent folders too, and accepts a folder that exists already.
        fs::create_directories(folder);
        for (const Pose& facing : kFacings)
            Sheet(folder / fmt::format("facing-{}.png", facing.Label), {}, {facing});
        const std::vector<Pose> states(std::begin(kStates), std::end(kStates));
        std::vector<std::string> names;
        {
            // A short game without a window, opened just to read the names. Its block ends before
            // the first states sheet opens a game of its own.
            const fs::path data = fs::temp_directory_path() / ("velmora-bodies-" + NewGuid());
            Game game({.Core = {.DataFolder = data}, .Window = WindowKind::None, .Boot = false});
            names = AllBodies();
            std::error_code ignored;
            fs::remove_all(data, ignored);
        }
        // One sheet for each body, named after it, with the body repeated in each state it has.
        for (const std::string& name : names)
            Sheet(folder / fmt::format("states-{}.png", name), {name}, states);
        Floor(folder / "floor.png");
        // Six bodies in 4 columns make two rows. Lou and the tourist stand among the specials as
        // ordinary bodies to compare with.
        Sheet(folder / "specials.png", {"lou", "whale", "gorvak", "pit_boss", "cheater", "tourist"}, {kFacings[0]},
              true);
    } catch (const std::exception& error) {
        // The first failure ends the run; screenshots saved before it stay in the folder.
        std::cerr << "velmora-bodies: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
