/*
 * Checks how weighted post-process volumes are blended into the screen effects of the current
 * picture. A controller holds the weight of one volume, the manager finds controllers by type, and
 * Initialize brings them to their default weights. The tests set or fade weights through the
 * controllers and read the blended result from the picture, either at once or after frames have
 * passed.
 */
#include "core/camera/camera_manager.hpp"
#include "engine/render/picture.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using PostProcess = GameTest;

ScreenEffects& Effects() {
    return Picture::Current().Effects;
}

TEST_F(PostProcess, StartUpBuildsTheRigAndGivesEveryVolumeItsDefaultWeightAtOnce) {
    Launch();
    CameraManager& manager = CameraManager::Instance();
    ASSERT_NE(VcamPanZoomHandler::Instance(), nullptr);
    for (const PostProcessType type :
         {PostProcessType::Blur, PostProcessType::Bloom, PostProcessType::RamUpgrade, PostProcessType::EyeShut}) {
        const PostProcessController* controller = manager.GetPostProcessController(type);
        ASSERT_NE(controller, nullptr) << EnumName(type);
        EXPECT_EQ(controller->ProcessType(), type);
    }

    // Values that the volumes did not produce, so the checks below can tell what Initialize
    // overwrites from what it leaves alone.
    Effects().Bloom = 0.9f;
    Effects().Eyelids = 0.9f;
    Effects().Crt = 0.4f;
    manager.Initialize();
    EXPECT_FLOAT_EQ(Effects().Bloom, manager.GetPostProcessController(PostProcessType::Bloom)->DefaultWeight());
    EXPECT_EQ(Effects().Eyelids, 0.f);
    // No volume drives it, so it stays as its own handler left it.
    EXPECT_EQ(Effects().Crt, 0.4f);
}

TEST_F(PostProcess, AFadeShowsEveryStepAndASecondFadeTakesOverWhereTheFirstStopped) {
    CameraManager& manager = CameraManager::Instance();
    manager.Initialize();
    PostProcessController& eyelids = *manager.GetPostProcessController(PostProcessType::EyeShut);
    std::vector<std::string> completed;
    eyelids.TweenWeight(1.f, 0.1f, Ease::Linear, [&] { completed.push_back("shut"); });
    Step(3);
    // Three steps are half of a 0.1 second fade, which makes a step one sixtieth of a second.
    EXPECT_NEAR(Effects().Eyelids, 0.5f, 1e-4f);
    eyelids.TweenWeight(0.f, 0.1f, Ease::Linear, [&] { completed.push_back("open"); });
    Step(3);
    // The second fade starts at the 0.5 on show and halves it in three steps. Starting from 1
    // would give 0.5 here.
    EXPECT_NEAR(Effects().Eyelids, 0.25f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(Effects().Eyelids, 0.f);
    // A fade that is replaced never reports completion, so code waiting on its callback must not
    // count on being called.
    EXPECT_THAT(completed, testing::ElementsAre("open"));

    // Without a refresh the weight shows at the end of the frame; with one, at once.
    eyelids.SetWeight(0.7f, false);
    EXPECT_EQ(Effects().Eyelids, 0.f);
    Step();
    EXPECT_FLOAT_EQ(Effects().Eyelids, 0.7f);
    eyelids.SetWeight(0.2f, true);
    EXPECT_FLOAT_EQ(Effects().Eyelids, 0.2f);
}

TEST_F(PostProcess, VolumesOfOneEffectBlendByPriorityAndTheFirstControllerIsFound) {
    CameraManager& manager = CameraManager::Instance();
    SceneObject& extra = manager.Object().AddChild("ExtraEyelids");
    auto& volume = extra.Add<PostProcessVolume>(&ScreenEffects::Eyelids, 0.2f);
    volume.Priority = 30;
    auto& second = extra.Add<PostProcessController>(PostProcessType::EyeShut, 0.5f, &volume);
    auto& missing = extra.Add<PostProcessController>(PostProcessType::Blur, 0.5f, nullptr);
    // Runs after the extra controllers are added, so the second one takes its default weight of
    // 0.5 before the blend is checked.
    manager.Initialize();

    PostProcessController& first = *manager.GetPostProcessController(PostProcessType::EyeShut);
    EXPECT_NE(&first, &second);
    first.SetWeight(1.f, true);
    // Shut, then pulled halfway toward 0.2 by the later volume.
    EXPECT_FLOAT_EQ(Effects().Eyelids, 0.6f);
    second.SetPriority(0);
    // With priority 0 the extra volume is applied first, and the built-in one then covers it
    // completely at weight 1.
    EXPECT_FLOAT_EQ(Effects().Eyelids, 1.f);
    volume.SetEnabled(false);
    Step();
    EXPECT_FLOAT_EQ(Effects().Eyelids, 1.f);
    first.SetWeight(0.f, true);
    // This shows that the disabled volume is out of the blend: at weight 0.5 it would still pull
    // the lids from 0 to 0.1.
    EXPECT_EQ(Effects().Eyelids, 0.f);

    bool called = false;
    // A controller without a volume ignores both calls: its weight stays 0 and the fade's callback
    // is never run.
    missing.SetWeight(1.f, true);
    missing.TweenWeight(1.f, 0.1f, Ease::Linear, [&] { called = true; });
    Run(0.5f);
    EXPECT_EQ(missing.GetWeight(), 0.f);
    EXPECT_FALSE(called);
    EXPECT_NE(manager.GetPostProcessController(PostProcessType::Blur), &missing);
}

} // namespace
} // namespace velmora
