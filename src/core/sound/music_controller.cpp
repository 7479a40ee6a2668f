#include "core/sound/music_controller.hpp"

#include "core/sound/sound_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/assets/assets.hpp"

namespace velmora {
namespace {

constexpr float kFadeSeconds = 0.4f;

Voice PlayMusic(const std::string& address, bool loop) {
    Mixer& mixer = Mixer::Current();
    return mixer.Play(mixer.GetClip(address), {.Track = SoundTrack::Music, .Priority = 0, .Loop = loop});
}

template <class State>
bool Is(const IVelmState& state) {
    return dynamic_cast<const State*>(&state) != nullptr;
}

std::string_view PieceFor(const IVelmState& state) {
    if (Is<StoryState>(state))
        return "story";
    if (Is<EndGameMachineState>(state))
        return "finale";
    if (Is<GoodEndingState>(state))
        return "good_ending";
    if (Is<BadEndingState>(state))
        return "bad_ending";
    return Is<CreditsState>(state) ? "credits" : "";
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
    if (_started && !IsPlaylistHeld() && !Mixer::Current().IsPlaying(_songVoice))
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
    Mixer::Current().SetPaused(_songVoice, IsPlaylistHeld());
}

void MusicController::PlayPiece(std::string_view name) {
    const std::string address = name.empty() ? "" : "music/" + std::string(name);
    if (address == _piece)
        return;
    Mixer::Current().Stop(_pieceVoice, kFadeSeconds);
    _pieceVoice = address.empty() ? Voice{} : PlayMusic(address, true);
    _piece = address;
    SetPauseForPlaylist(_paused);
}

std::string MusicController::NowPlaying() const {
    return _started && !IsPlaylistHeld() ? _playlist.Songs[_currentIndex].Clip : _piece;
}

void MusicController::OnStateChanged(const IVelmState& state) {
    // The finale pauses the playlist and never resumes it.
    if (Is<MenuState>(state) || Is<GameMainState>(state))
        SetPauseForPlaylist(false);
    PlayPiece(PieceFor(state));
}

void MusicController::PlaySong(int index) {
    Mixer::Current().Stop(_songVoice, kFadeSeconds);
    _currentIndex = index;
    std::erase(_unplayed, index);
    _songVoice = PlayMusic(_playlist.Songs[index].Clip, false);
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
