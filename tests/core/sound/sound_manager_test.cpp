/*
 * Tests the sound manager mostly by ear: a clip is played through the mixer into the loopback
 * device, and its loudness is compared with that of a reference. This covers track volumes,
 * muting, the caps on voices per type, and which sound wins when the channels are full. Other
 * cases follow the returned voice, which tests as false when a sound is refused, and the events,
 * whose haptics run apart from their sound. Several tests launch twice on the same data folder to
 * see which settings are kept.
 */
#include "core/sound/sound_fixture.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

constexpr const char* kClick = "effects/ui_click";
constexpr const char* kCoin = "effects/coin_poop";

// Only ratios are compared, so the clip's own loudness drops out; the mixer's gains are exact products.
constexpr double kTolerance = 0.01;

TEST_F(SoundTest, TrackVolumesSoundAtOnceAndSurviveARestartWhileMuteDoesNot) {
    LaunchListening();
    // The reference is played on the master track before any volume changes, so a later ratio is
    // the product of the UI and master volumes.
    const double full = PlayAndListen(kClick, {.Track = SoundTrack::Master}).Both();
    ASSERT_GT(full, 1.);
    const auto heard = [this, full] { return PlayAndListen(kClick, {.Track = SoundTrack::UI}).Both() / full; };
    // No save yet: the data's default record.
    EXPECT_NEAR(heard(), 0.8, kTolerance);
    std::vector<std::pair<SoundTrack, float>> changes;
    const auto token = Sound().OnTrackVolumeChanged.Subscribe(
        [&changes](SoundTrack track, float volume) { changes.emplace_back(track, volume); });

    // Volumes are clamped to the range from 0 to 1: 1.5 sounds and is announced as 1, and -0.2 as
    // 0.
    Sound().SetGroupVolume(SoundTrack::UI, 1.5f, true);
    EXPECT_NEAR(heard(), 1., kTolerance);
    Sound().SetGroupVolume(SoundTrack::UI, -0.2f, true);
    EXPECT_EQ(heard(), 0.);
    Sound().SetGroupVolume(SoundTrack::UI, 0.4f, true);
    Sound().SetGroupVolume(SoundTrack::Master, 0.5f, true);
    // The two tracks multiply: 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(heard(), 0.2, kTolerance);
    // Without saving it sounds, but is neither kept nor announced.
    Sound().SetGroupVolume(SoundTrack::UI, 0.2f, false);
    EXPECT_NEAR(heard(), 0.1, kTolerance);

    // A muted track keeps its silence while its volume is set, and takes that volume when it is unmuted.
    Sound().MuteGroup(SoundTrack::UI);
    Sound().SetGroupVolume(SoundTrack::UI, 0.6f, true);
    EXPECT_EQ(heard(), 0.);
    Sound().UnmuteGroup(SoundTrack::UI);
    EXPECT_NEAR(heard(), 0.3, kTolerance);
    // Muted again right before the restart, so that hearing 0.6 * 0.5 = 0.3 afterwards proves the
    // mute was not saved.
    Sound().MuteGroup(SoundTrack::UI);
    using Change = std::pair<SoundTrack, float>;
    // Five saved changes, with their clamped values. The unsaved 0.2 and the mute and unmute calls
    // are absent.
    EXPECT_THAT(changes, testing::ElementsAre(Change(SoundTrack::UI, 1.f), Change(SoundTrack::UI, 0.f),
                                              Change(SoundTrack::UI, 0.4f), Change(SoundTrack::Master, 0.5f),
                                              Change(SoundTrack::UI, 0.6f)));

    LaunchListening();
    EXPECT_NEAR(PlayAndListen(kClick, {.Track = SoundTrack::Master}).Both() / full, 0.5, kTolerance);
    EXPECT_NEAR(heard(), 0.3, kTolerance);
}

TEST_F(SoundTest, EachVoiceCapHoldsOnTheOutputUntilTheClipHasHadItsTime) {
    LaunchListening();
    // Kept quiet so that many voices at once still add up in proportion; a sum cut off at full
    // scale would spoil the count.
    const PlayOptions quiet{.Track = SoundTrack::Master, .Volume = 0.05f};
    const double one = PlayAndListen(kCoin, quiet, AudioEventType::CoinSfx).Both();
    ASSERT_GT(one, 0.);
    const int cap = Sound().GetAudioCapacity(AudioEventType::CoinSfx);
    ASSERT_GT(cap, 1) << "assets/data/sound.json caps the coins";

    // Started in one frame, the voices add up exactly, so the loudness counts them.
    const auto together = [this, &quiet, one](AudioEventType type, int count) {
        // Equal samples on top of each other scale the amplitude, and the root of the summed
        // squares scales with it: three voices measure three times one voice.
        for (int index = 0; index < count; ++index)
            Sound().PlayEffect(type, kCoin, quiet);
        return Listen(SecondsOf(kCoin) + 0.1f).Both() / one;
    };
    // Three starts too many are refused, so the loudness stops at the cap. Listening past the
    // clip's end also frees the slots, which the count of 0 confirms.
    EXPECT_NEAR(together(AudioEventType::CoinSfx, cap + 3), cap, cap * kTolerance);
    EXPECT_EQ(Sound().GetActiveAudioCount(AudioEventType::CoinSfx), 0);
    // Ignore, and a type without a cap, are never counted.
    EXPECT_NEAR(together(AudioEventType::Ignore, cap + 3), cap + 3, cap * kTolerance);
    EXPECT_EQ(Sound().GetActiveAudioCount(AudioEventType::Ignore), 0);

    // A slot is held for the clip's length over its pitch, even when its voice is stopped early.
    const PlayOptions doubled{.Track = SoundTrack::Master, .Volume = 0.05f, .Pitch = 2.f};
    std::vector<Voice> voices;
    for (int index = 0; index < cap; ++index)
        voices.push_back(Sound().PlayEffect(AudioEventType::CoinSfx, kCoin, doubled));
    for (const Voice voice : voices)
        Mixer::Current().Stop(voice);
    EXPECT_FALSE(Sound().PlayEffect(AudioEventType::CoinSfx, kCoin, doubled));
    // At double pitch a one-second clip would hold its slot for 0.5 s. The checks fall 0.05 s
    // before that moment, where a start is still refused, and 0.05 s after it.
    Run(SecondsOf(kCoin) / 2.f - 0.05f);
    EXPECT_FALSE(Sound().PlayEffect(AudioEventType::CoinSfx, kCoin, doubled));
    Run(0.1f);
    EXPECT_TRUE(Sound().PlayEffect(AudioEventType::CoinSfx, kCoin, doubled));
    // The slots of the stopped voices have all run out by now, so just the newest start is
    // counted.
    EXPECT_EQ(Sound().GetActiveAudioCount(AudioEventType::CoinSfx), 1);
}

TEST_F(SoundTest, WhenTheChannelsRunOutTheMoreImportantSoundIsHeard) {
    LaunchListening();
    const auto play = [this](int priority, float pan) {
        return Sound().PlayEffect(AudioEventType::Ignore, kClick,
                                  {.Track = SoundTrack::Master, .Volume = 0.02f, .Pan = pan, .Priority = priority});
    };
    // Fills every channel on the left side. A lower number is more important: 200 finds no room
    // among the 150s, while 40 takes a channel from one of them.
    for (std::size_t channel = 0; channel < AudioDevice::kChannels; ++channel)
        ASSERT_TRUE(play(150, -1.f));
    EXPECT_FALSE(play(200, 1.f));
    // Listens briefly, because once the clicks had ended there would be free channels and priority
    // would no longer decide.
    const Loudness crowded = Listen(0.02f);
    // A hard pan leaks nothing into the other side.
    ASSERT_GT(crowded.Left, 0.);
    EXPECT_EQ(crowded.Right, 0.);

    EXPECT_TRUE(play(40, 1.f));
    const Loudness heard = Listen(0.02f);
    // A single voice stands against a whole crowd, so a hundredth of the left side is enough to
    // show that it sounds.
    EXPECT_GT(heard.Right, heard.Left / 100.);
}

TEST_F(SoundTest, AVoiceThatTheMixerRefusesGivesItsSlotBack) {
    LaunchListening();
    for (std::size_t channel = 0; channel < AudioDevice::kChannels; ++channel)
        Sound().PlayEffect(AudioEventType::Ignore, kClick, {.Volume = 0.01f, .Priority = 0});
    // The type still has room under its cap; it is the mixer that refuses. The slot taken for the
    // attempt must be returned, or refused sounds would use up the cap.
    EXPECT_FALSE(Sound().PlayEffect(AudioEventType::CoinSfx, kCoin, {.Priority = 200}));
    EXPECT_EQ(Sound().GetActiveAudioCount(AudioEventType::CoinSfx), 0);
}

TEST_F(SoundTest, TheMixerTellsWhetherAClipPlaysUntilItEndsOrStops) {
    LaunchListening();
    Mixer& mixer = Mixer::Current();
    // The question is asked per clip, not per voice, so the coin must stay false while the click
    // plays.
    const AudioClip& click = mixer.GetClip(kClick);
    const AudioClip& coin = mixer.GetClip(kCoin);
    EXPECT_FALSE(mixer.IsPlaying(click));
    ASSERT_TRUE(Sound().PlayEffect(AudioEventType::Ignore, kClick, {}));
    EXPECT_TRUE(mixer.IsPlaying(click));
    EXPECT_FALSE(mixer.IsPlaying(coin));
    Listen(SecondsOf(kClick) + 0.1f);
    EXPECT_FALSE(mixer.IsPlaying(click));

    const Voice voice = Sound().PlayEffect(AudioEventType::Ignore, kCoin, {});
    ASSERT_TRUE(mixer.IsPlaying(coin));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(coin));
}

TEST_F(SoundTest, EffectsForTheBareFloorWaitForItButTheirHapticsDoNot) {
    LaunchListening();
    // Fixed ranges keep chance out of it. The restriction to the main game screen is on by
    // default, so just the copy below has to switch it off.
    AudioEvent floorOnly{
        .Clips = {kClick}, .VolumeRange = {1.f, 1.f}, .PitchRange = {1.f, 1.f}, .Haptics = {HapticPreset::HeavyImpact}};
    AudioEvent anywhere = floorOnly;
    anywhere.AllowOnlyOnMainGameScreen = false;
    int pulses = 0;
    const auto token = Haptics::Current().OnPulse.Subscribe([&pulses](const HapticPulse&) { ++pulses; });

    ASSERT_TRUE(StateManager::Instance().IsCurrentState<MenuState>());
    EXPECT_FALSE(floorOnly.Play());
    EXPECT_EQ(Listen(0.05f).Both(), 0.);
    EXPECT_EQ(pulses, 1);
    EXPECT_TRUE(anywhere.Play());
    EXPECT_GT(Listen(0.05f).Both(), 0.);

    StateManager::Instance().ChangeState<GameMainState>();
    Step();
    PopupManager& popups = PopupManager::Instance();
    ASSERT_TRUE(popups.GetActivePopup()) << "a first game asks for the difficulty";
    EXPECT_FALSE(floorOnly.Play());
    // Closing one popup may bring up the next, so this repeats until none is active.
    while (popups.GetActivePopup())
        popups.CloseActivePopup();
    EXPECT_TRUE(floorOnly.Play());
    RebootManager::Instance().OpenRebootPanel(true);
    EXPECT_FALSE(floorOnly.Play());
    RebootManager::Instance().CloseRebootPanel();
    EXPECT_TRUE(floorOnly.Play());

    AudioEvent noClips = floorOnly;
    noClips.Clips.clear();
    EXPECT_FALSE(noClips.Play());
    // Each of the seven Play calls so far has pulsed once, including the three held back by the
    // screen and the one without clips. The event without haptics then leaves the count at 7.
    EXPECT_EQ(pulses, 7);
    AudioEvent noHaptics = floorOnly;
    noHaptics.Haptics.clear();
    EXPECT_TRUE(noHaptics.Play());
    EXPECT_EQ(pulses, 7);
}

TEST_F(SoundTest, TheMachineSwitchSilencesOnlyTheMachinesAndIsKept) {
    // The plain launch is enough here, since the returned voice already tells whether a sound was
    // accepted.
    Launch();
    std::vector<bool> heard;
    const auto token = Sound().OnMachineAudioChanged.Subscribe([&heard](bool on) { heard.push_back(on); });
    Sound().SetMachineAudioEnabled(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(Sound().PlayEffect(AudioEventType::MachineSfx, kCoin, {}));
    EXPECT_TRUE(Sound().PlayEffect(AudioEventType::CoinSfx, kCoin, {}));

    // A new launch on the same data must still refuse the machines, and switching them on again
    // must work without another restart.
    Launch();
    EXPECT_FALSE(Sound().PlayEffect(AudioEventType::MachineSfx, kCoin, {}));
    Sound().SetMachineAudioEnabled(true);
    EXPECT_TRUE(Sound().PlayEffect(AudioEventType::MachineSfx, kCoin, {}));
}

} // namespace
} // namespace velmora
