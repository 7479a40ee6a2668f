/*
 * Runs the music controller on a playlist of three very short clips and notes which index starts
 * each time a song changes. Song choice and shuffle are set through the sound manager, while the
 * controller reports the starts. The launch helper leaves the playlist paused, so a test that
 * wants music has to release it first.
 */
#include "core/sound/sound_fixture.hpp"

namespace velmora {
namespace {

// Three short songs, so that a test hears many of them end.
class Music : public SoundTest {
protected:
    // The playlist is written and the folder set in the constructor because both have to be in
    // place before a test launches the game.
    Music() {
        Assets.Write("data/playlist.json", R"({"Songs": [{"Name": "One", "Clip": "effects/ui_click"},
                                                         {"Name": "Two", "Clip": "effects/ui_pop"},
                                                         {"Name": "Three", "Clip": "effects/ui_tab"}]})");
        Options.Core.AssetsFolder = Assets.Path();
    }

    // The index of each song as it starts, over the seconds.
    std::vector<int> SongsStarted(float seconds) {
        std::vector<int> started;
        MusicController& music = Sound().GetMusicController();
        // The handler fills a local vector by reference, so the token lives in the same scope and
        // ends before the vector does.
        const auto token =
            music.OnPlaylistChangedMusic.Subscribe([&started, &music] { started.push_back(music.GetCurrentIndex()); });
        Run(seconds);
        return started;
    }

    // A member rather than a local, so that the folder outlasts every launch within a test.
    AssetsOverlay Assets;
};

TEST_F(Music, TheChosenSongRepeatsUntilShuffleDealsThemAllWithoutRepeats) {
    LaunchListening();
    Sound().GetMusicController().SetPauseForPlaylist(false);
    Sound().SetMusicPreference(1);
    EXPECT_GT(Listen(0.1f).Both(), 0.);
    std::vector<int> started = SongsStarted(3.f);
    ASSERT_GE(started.size(), 3u);
    EXPECT_THAT(started, testing::Each(1));
    EXPECT_EQ(Sound().GetCurrentMusicIndex(), 1);

    Sound().SetShufflePreference(true);
    // Nine starts make three rounds of three songs. Asking for two of each leaves room for a round
    // cut off at either end.
    started = SongsStarted(12.f);
    ASSERT_GE(started.size(), 9u);
    for (std::size_t index = 1; index < started.size(); ++index)
        EXPECT_NE(started[index], started[index - 1]) << index;
    for (const int song : {0, 1, 2})
        EXPECT_GE(std::ranges::count(started, song), 2) << song;
    EXPECT_EQ(Sound().GetCurrentMusicIndex(), started.back());

    // Both choices are settings, kept over a restart; a paused playlist is silent.
    LaunchListening();
    EXPECT_TRUE(Sound().GetShufflePreference());
    EXPECT_EQ(Listen(0.5f).Both(), 0.);
    // While shuffle is on, the current index follows the song being played. Switching it off
    // brings back the chosen song 1, which was kept beside the shuffle setting.
    Sound().SetShufflePreference(false);
    EXPECT_EQ(Sound().GetCurrentMusicIndex(), 1);
}

TEST_F(Music, ASavedSongThatThePlaylistNoLongerHasFallsBackToTheFirst) {
    // Written before the launch, which reads it. Three songs have the indices 0 to 2, so 7 is out
    // of range.
    Data.Write("local/Settings.json", R"({"SoundManagerData:0":{"SoundPreferences":{"ActiveMusicIndex":7}}})");
    LaunchListening();
    EXPECT_EQ(Sound().GetCurrentMusicIndex(), 0);
    EXPECT_EQ(Sound().GetMusicController().GetCurrentIndex(), 0);
}

} // namespace
} // namespace velmora
