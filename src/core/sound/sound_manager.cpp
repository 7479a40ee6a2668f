/*
 * Applies the player's stored sound preferences to the mixer and the music controller, and limits
 * effects by counting the slots in use per audio type. RestoreStateFromJson replaces the
 * preferences and then sends volumes, song and shuffle through the same setters that callers use,
 * so restored values meet the same clamps and checks. PlayEffect takes a slot, starts the voice
 * and leaves a timed task behind to give the slot back.
 */
#include "core/sound/sound_manager.hpp"

#include "core/save/local_data_service.hpp"
#include "engine/assets/assets.hpp"
#include "engine/math/math.hpp"

namespace velmora {

// SoundManager keeps only a reference to this, so the loaded data must outlive the manager.
struct SoundManager::Config {
    SoundPreferencesData DefaultSoundPreferences;
    OrderedMap<AudioEventType, int> AudioTypeCapacities;
    VELMORA_RECORD(DefaultSoundPreferences, AudioTypeCapacities)
};

SoundManager::SoundManager(SceneObject& object)
    : ManagerSingleton(object), _config(LoadData<Config>("sound")), _musicController(object.Add<MusicController>()) {}

Task<> SoundManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    AudioBackend().AllowPlaying();
    _musicController.Initialize();
    // Whoever follows the switch hears its restored value once.
    SetMachineAudioEnabled(_currentSoundPreferences.IsMachineAudioEnabled);
}

void SoundManager::SetMachineAudioEnabled(bool on) {
    // Stored before the event, so a listener that asks IsMachineAudioEnabled already gets the new
    // value.
    _currentSoundPreferences.IsMachineAudioEnabled = on;
    OnMachineAudioChanged(on);
}

// Without savePreference the change reaches the mixer alone, so the next restore or unmute goes
// back to the stored volume; on a muted track such a call does nothing. A volume of 1.4 is applied
// and stored as 1.
void SoundManager::SetGroupVolume(SoundTrack track, float volume, bool savePreference) {
    volume = Clamp01(volume);
    if (!AudioBackend().IsTrackMuted(track))
        AudioBackend().SetTrackVolume(track, volume);
    if (savePreference) {
        _currentSoundPreferences.TrackVolumeDictionary[std::string(EnumName(track))] = volume;
        OnTrackVolumeChanged(track, volume);
    }
}

float SoundManager::GetGroupVolume(SoundTrack track) const {
    return _currentSoundPreferences.TrackVolumeDictionary.ValueOr(EnumName(track), 0.f);
}

// Also writes the volume back: a track with no entry is stored at 1, after which GetGroupVolume
// returns 1 for it instead of 0.
void SoundManager::RestoreGroupVolume(SoundTrack track) {
    SetGroupVolume(track, StoredOrFullVolume(track), true);
}

void SoundManager::LoadAllSoundPreferences() {
    for (const SoundTrack track : {SoundTrack::Master, SoundTrack::UI, SoundTrack::Music, SoundTrack::Sfx})
        RestoreGroupVolume(track);
}

void SoundManager::MuteGroup(SoundTrack track) {
    AudioBackend().SetTrackMuted(track, true);
}

void SoundManager::UnmuteGroup(SoundTrack track) {
    AudioBackend().SetTrackMuted(track, false);
    AudioBackend().SetTrackVolume(track, StoredOrFullVolume(track));
}

void SoundManager::SetMusicPreference(int index) {
    // A save may name a song that this version does not have.
    if (index < 0 || index >= std::ssize(_musicController.GetPlaylist().Songs))
        index = 0;
    _currentSoundPreferences.ActiveMusicIndex = index;
    _musicController.SetFocusedSongIndex(index);
}

void SoundManager::SetShufflePreference(bool on) {
    _currentSoundPreferences.ShuffleOn = on;
    _musicController.RefreshShufflePreference();
}

int SoundManager::GetCurrentMusicIndex() const {
    return GetShufflePreference() ? _musicController.GetCurrentIndex() : _currentSoundPreferences.ActiveMusicIndex;
}

Voice SoundManager::PlayEffect(AudioEventType type, const std::string& clipAddress, const PlayOptions& options) {
    if (type == AudioEventType::MachineSfx && !IsMachineAudioEnabled())
        return {};
    // Looked up before a slot is taken, so a lookup that throws leaves no slot held.
    const AudioClip& clip = AudioBackend().GetClip(clipAddress);
    if (!TryAcquireAudioSlot(type))
        return {};
    const Voice voice = AudioBackend().Play(clip, options);
    if (!voice) {
        ReleaseAudioSlot(type);
        return {};
    }
    // Held for the whole clip even if the voice is cut short, in whole milliseconds of game time.
    const float pitch = std::max(std::abs(options.Pitch), Mixer::kLowestPitch);
    // A 2.5 s clip at pitch 2 or -2 holds its slot for 1.25 s. The task runs on its own, and the
    // voice is returned without waiting for it.
    Start(ReleaseSlotAfterClip(type, std::trunc(clip.Seconds / pitch * 1000.f) / 1000.f));
    return voice;
}

// Ignore and types with a capacity of 0 or less are unlimited and never counted. With a capacity
// of 3, the fourth request is refused until a slot is released.
bool SoundManager::TryAcquireAudioSlot(AudioEventType type) {
    const int capacity = GetAudioCapacity(type);
    if (type == AudioEventType::Ignore || capacity <= 0)
        return true;
    if (GetActiveAudioCount(type) >= capacity)
        return false;
    ++_audioTypeActiveCounts[type];
    return true;
}

void SoundManager::ReleaseAudioSlot(AudioEventType type) {
    // PlayEffect releases uncounted types too, so the check keeps their count from going below
    // zero.
    if (GetActiveAudioCount(type) > 0)
        --_audioTypeActiveCounts[type];
}

int SoundManager::GetAudioCapacity(AudioEventType type) const {
    return _config.AudioTypeCapacities.ValueOr(type);
}

std::string SoundManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_currentSoundPreferences);
}

void SoundManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _currentSoundPreferences = VelmJsonUtility::DeserializeFromJson(jsonPayload, _config.DefaultSoundPreferences);
    LoadAllSoundPreferences();
    // A reference into the preferences, not a copy.
    int& song = _currentSoundPreferences.ActiveMusicIndex;
    SaveUtilities::ReplaceUnknownChoice(song, song >= 0 && song < std::ssize(_musicController.GetPlaylist().Songs), 0,
                                        "song");
    SetMusicPreference(song);
    SetShufflePreference(_currentSoundPreferences.ShuffleOn);
}

float SoundManager::StoredOrFullVolume(SoundTrack track) const {
    return _currentSoundPreferences.TrackVolumeDictionary.ValueOr(EnumName(track), 1.f);
}

Task<> SoundManager::ReleaseSlotAfterClip(AudioEventType type, float seconds) {
    co_await Delay(seconds);
    ReleaseAudioSlot(type);
}

} // namespace velmora
