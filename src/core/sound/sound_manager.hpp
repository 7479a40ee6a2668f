// Keeps the player's sound preferences, applies them to the mixer, and caps how many effects of a kind sound at once.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "core/sound/audio_event.hpp"
#include "core/sound/music_controller.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/base/event.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <string>
#include <string_view>

namespace velmora {

struct SoundPreferencesData {
    // By track name.
    OrderedMap<std::string, float> TrackVolumeDictionary;
    bool IsMachineAudioEnabled = true;
    int ActiveMusicIndex = 0;
    bool ShuffleOn = false;
    VELMORA_RECORD(TrackVolumeDictionary, IsMachineAudioEnabled, ActiveMusicIndex, ShuffleOn)
};

class SoundManager : public ManagerSingleton<SoundManager>, public IDataEntity, public IAsyncInitializable {
public:
    explicit SoundManager(SceneObject& object);

    // Nothing sounds until this has finished.
    Task<> Initialize() override;

    static Mixer& AudioBackend() { return Mixer::Current(); }
    MusicController& GetMusicController() const { return _musicController; }
    SoundPreferencesData& CurrentSoundPreferences() { return _currentSoundPreferences; }

    // A muted track keeps its silence, and takes the stored volume when it is unmuted.
    void SetGroupVolume(SoundTrack track, float volume, bool savePreference);
    // The stored volume, 0 when there is none.
    float GetGroupVolume(SoundTrack track) const;
    void RestoreGroupVolume(SoundTrack track);
    void LoadAllSoundPreferences();
    void MuteGroup(SoundTrack track);
    void UnmuteGroup(SoundTrack track);

    void SetMusicPreference(int index);
    void SetShufflePreference(bool on);
    bool GetShufflePreference() const { return _currentSoundPreferences.ShuffleOn; }
    // The playing song while shuffle is on, else the chosen one.
    int GetCurrentMusicIndex() const;

    // Off silences the slot machines' own sounds.
    void SetMachineAudioEnabled(bool on);
    bool IsMachineAudioEnabled() const { return _currentSoundPreferences.IsMachineAudioEnabled; }

    // Plays the clip if its type has a slot free, and holds the slot for the clip's length.
    Voice PlayEffect(AudioEventType type, const std::string& clipAddress, const PlayOptions& options);
    bool TryAcquireAudioSlot(AudioEventType type);
    void ReleaseAudioSlot(AudioEventType type);
    int GetActiveAudioCount(AudioEventType type) const { return _audioTypeActiveCounts.ValueOr(type); }
    int GetAudioCapacity(AudioEventType type) const;

    VelmEntityData GetEntityData() const override { return {"SoundManagerData"}; }
    std::string GetDataGroup() const override { return "Settings"; }
    std::string GetPayloadKey() const override { return "SoundPreferences"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    Event<SoundTrack, float> OnTrackVolumeChanged;
    // Raised by every SetMachineAudioEnabled, and once at start-up.
    Event<bool> OnMachineAudioChanged;

private:
    struct Config;

    float StoredOrFullVolume(SoundTrack track) const;
    Task<> ReleaseSlotAfterClip(AudioEventType type, float seconds);

    const Config& _config;
    MusicController& _musicController;
    SoundPreferencesData _currentSoundPreferences;
    OrderedMap<AudioEventType, int> _audioTypeActiveCounts;
};

} // namespace velmora
