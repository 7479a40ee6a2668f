#include "core/sound/music_controller.hpp"

#include "core/sound/sound_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/assets/assets.hpp"

namespace velmora {
namespace {

constexpr float kFadeSeconds = 0.4f;

template <class State>
bool Is(const IVelmState& state) {
    return dynamic_cast<const State*>(&state) != nullptr;
}

} // namespace

void Song::Validate(const DataNode& node) const {
    node.Require(Mixer::HasClip(Clip), "there is no such clip");
}

void MusicPlaylist::Validate(const DataNode& node) const {
    node.Require(!Songs.empty(), "needs a song");
}

MusicController::MusicController(SceneObject& object)
    : Component(object), _playlist(LoadData<MusicPlaylist>("playlist")) {}

void MusicController::Initialize() {
    Listen(StateManager::Instance().OnStateChanged, [this](const IVelmState& state) { OnStateChanged(state); });
    RefreshShufflePreference();
    _started = true;
    PlaySong(_shuffle ? DrawShuffled() : _focusedIndex);
}

void MusicController::Update() {
    if (_started && !_paused && !Mixer::Current().IsPlaying(_songVoice))
        PlaySong(_shuffle ? DrawShuffled() : _focusedIndex);
}

void MusicController::SetFocusedSongIndex(int index) {
    _focusedIndex = std::clamp(index, 0, static_cast<int>(_playlist.Songs.size()) - 1);
    if (!_started)
        _currentIndex = _focusedIndex;
    else if (_focusedIndex != _currentIndex)
        PlaySong(_focusedIndex);
}

void MusicController::RefreshShufflePreference() {
    const SoundPreferencesData& preferences = SoundManager::Instance().CurrentSoundPreferences();
    _shuffle = preferences.ShuffleOn;
    _unplayed.clear();
    // The jukebox moves the choice along with the shuffle, and what it marks must be what plays.
    if (!_shuffle)
        SetFocusedSongIndex(preferences.ActiveMusicIndex);
}

void MusicController::SetPauseForPlaylist(bool paused) {
    _paused = paused;
    Mixer::Current().SetPaused(_songVoice, _paused);
}

void MusicController::OnStateChanged(const IVelmState& state) {
    // The story and the finale pause the playlist; the menu and the floor always bring it back.
    if (Is<MenuState>(state) || Is<GameMainState>(state))
        SetPauseForPlaylist(false);
}

void MusicController::PlaySong(int index) {
    Mixer::Current().Stop(_songVoice, kFadeSeconds);
    _currentIndex = index;
    std::erase(_unplayed, index);
    Mixer& mixer = Mixer::Current();
    // Priority 0: no effect ever takes the music's channel.
    _songVoice = mixer.Play(mixer.GetClip(_playlist.Songs[index].Clip), {.Track = SoundTrack::Music, .Priority = 0});
    SetPauseForPlaylist(_paused);
    OnPlaylistChangedMusic();
}

int MusicController::DrawShuffled() {
    // A round leaves out the song that it follows, so none plays twice running.
    if (_unplayed.empty())
        for (int index = 0; index < std::ssize(_playlist.Songs); ++index)
            if (index != _currentIndex)
                _unplayed.push_back(index);
    return _unplayed.empty() ? _currentIndex
                             : _unplayed[Random::Cosmetic().Range(0, static_cast<int>(_unplayed.size()))];
}

} // namespace velmora
