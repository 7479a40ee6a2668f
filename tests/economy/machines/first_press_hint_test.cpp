#include "economy/machines/first_press_hint.hpp"
#include "economy/machines/jackpot_lights/jackpot_bulbs.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// A newcomer's first look at the casino: one machine, the jackpot sign, and the hint that asks for the first press.
class FirstNight : public GameTest {
protected:
    // The casino on a screen of that size, on the floor once the night's house rules are taken.
    void Open(Vec2Int screen) {
        Options.ScreenSize = screen;
        Launch();
        EnterFloor();
        // The machine pops in and its hint follows.
        Run(1.f);
    }

    static SlotMachine& FirstMachine() {
        const std::vector<Handle<SlotMachine>>& machines = SlotMachinesManager::Instance().SpawnedMachines();
        if (machines.size() != 1 || !machines.front())
            throw std::runtime_error("a new casino opens with one machine");
        return *machines.front();
    }

    static SceneObject& JackpotSign() {
        const std::vector<JackpotBulbsAnimator*> signs =
            Scene::Current().Root().GetAllInChildren<JackpotBulbsAnimator>();
        if (signs.size() != 1)
            throw std::runtime_error("the floor has one jackpot sign");
        return signs.front()->Object();
    }

    // Everything that draws of an object, in the world.
    static Rect Drawn(SceneObject& object) {
        std::optional<Rect> drawn;
        for (const SpriteRenderer* renderer : object.GetAllInChildren<SpriteRenderer>()) {
            if (!renderer->IsActiveAndEnabled())
                continue;
            const Rect bounds = renderer->Bounds();
            drawn = drawn ? Rect{Min(drawn->min, bounds.min), Max(drawn->max, bounds.max)} : bounds;
        }
        if (!drawn)
            throw std::runtime_error(object.Name() + " draws nothing");
        return *drawn;
    }

    static Rect View(Vec2Int screen) {
        const Vec2 bottomLeft = Camera::Main().ScreenToWorld({0.f, static_cast<float>(screen.y)});
        const Vec2 topRight = Camera::Main().ScreenToWorld({static_cast<float>(screen.x), 0.f});
        return {bottomLeft, topRight};
    }

    static bool HandIsDrawn(SlotMachine& machine) {
        const std::vector<SpriteRenderer*> renderers = machine.Object().GetAllInChildren<SpriteRenderer>();
        return std::ranges::any_of(renderers, [](const SpriteRenderer* renderer) {
            return renderer->IsActiveAndEnabled() && renderer->GetSprite().Address() == "machines/press_hint_hand";
        });
    }
};

TEST_F(FirstNight, TheOpeningViewHoldsTheMachineWithItsHintAndTheJackpotSignWholeFrom4By3To21By9) {
    const std::pair<const char*, Vec2Int> screens[] = {{"4:3", {1024, 768}},
                                                       {"16:10", {1280, 800}},
                                                       {"16:9", {1280, 720}},
                                                       {"20:9", {2400, 1080}},
                                                       {"21:9", {2520, 1080}}};
    for (const auto& [name, screen] : screens) {
        SCOPED_TRACE(name);
        Open(screen);
        const Rect view = View(screen);
        ASSERT_TRUE(HandIsDrawn(FirstMachine()));
        for (const auto& [what, drawn] : {std::pair{"the machine", Drawn(FirstMachine().Object())},
                                          std::pair{"the jackpot sign", Drawn(JackpotSign())}}) {
            EXPECT_TRUE(view.Contains(drawn.min) && view.Contains(drawn.max))
                << what << " spans " << drawn.min.x << ", " << drawn.min.y << " to " << drawn.max.x << ", "
                << drawn.max.y << " in a view from " << view.min.x << ", " << view.min.y << " to " << view.max.x << ", "
                << view.max.y;
        }
    }
}

TEST_F(FirstNight, TheHintAsksForTheFirstPressAndGoesWithItForGood) {
    Open({1280, 720});
    SlotMachine& machine = FirstMachine();
    const FirstPressHint* hint = machine.Object().Get<FirstPressHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShown());
    EXPECT_TRUE(HandIsDrawn(machine));

    // Any number of seconds without a press, and it still asks.
    Run(5.f);
    EXPECT_TRUE(HandIsDrawn(machine));

    // The player's press: the cursor's release on the machine.
    machine.OnClickReleased();
    ASSERT_TRUE(machine.IsSpinning());
    Run(0.5f);
    EXPECT_FALSE(hint->IsShown());
    EXPECT_FALSE(HandIsDrawn(machine));

    // Back the next evening, the casino has spun already.
    Launch();
    EnterFloor();
    Run(1.f);
    EXPECT_FALSE(HandIsDrawn(FirstMachine()));
}

} // namespace
} // namespace velmora
