#include "core/sound/sound_fixture.hpp"
#include "core/utility/audio_group_setter.hpp"
#include "engine/scene/scene.hpp"

namespace velmora {
namespace {

// A hum of the world that follows the UI's volume once routed there, and stops with its object.
TEST_F(SoundTest, ARoutedSoundFollowsTheUiTrackAndEndsWithItsObject) {
    LaunchListening();
    Sound().SetGroupVolume(SoundTrack::UI, 0.f, false);
    SceneObject& robot = Scene::Create("Robot");
    SoundEmitter& hum =
        robot.Add<SoundEmitter>("effects/coin_spray", PlayOptions{.Track = SoundTrack::Sfx, .Loop = true});
    Step();
    ASSERT_TRUE(hum.IsPlaying());
    EXPECT_GT(Listen(0.1f).Both(), 1.) << "on the effects track it is heard";

    robot.Add<AudioGroupSetter>(Handle<SoundEmitter>(&hum));
    EXPECT_EQ(hum.Options().Track, SoundTrack::UI);
    // The mixer eases a change of gain in over its next block, so it is heard settled a moment later.
    Listen(0.1f);
    EXPECT_EQ(Listen(0.1f).Both(), 0.) << "the silent UI track now holds it";

    Sound().SetGroupVolume(SoundTrack::UI, 1.f, false);
    EXPECT_GT(Listen(0.1f).Both(), 1.);
    robot.Destroy();
    Listen(0.1f);
    EXPECT_EQ(Listen(0.1f).Both(), 0.);
}

} // namespace
} // namespace velmora
