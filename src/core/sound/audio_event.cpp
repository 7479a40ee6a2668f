/*
 * Loads the named sound events from the data files and plays them on request. PlaySound looks a
 * name up in the table, and the event found there draws its own clip, volume and pitch, then hands
 * them to the sound manager. Haptics go out before the checks that can refuse the sound.
 */
#include "core/sound/audio_event.hpp"

#include "core/framework/services_above.hpp"
#include "core/haptics/haptics_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"

namespace velmora {
namespace {

// The list must not be empty; Play checks that before each call.
template <class T>
const T& Pick(const std::vector<T>& choices) {
    return choices[Random::Cosmetic().Range(0, static_cast<int>(choices.size()))];
}

float Draw(Vec2 range) {
    return Random::Cosmetic().Range(range.x, range.y);
}

} // namespace

// Without a state manager the answer is false, while a missing popup manager or panel status
// counts as nothing being open.
bool IsOnBareMainScreen() {
    const StateManager* states = StateManager::TryInstance();
    const PopupManager* popups = PopupManager::TryInstance();
    const IRebootPanelStatus* reboot = Provided<IRebootPanelStatus>::Find();
    return states && states->IsCurrentState<GameMainState>() && !(popups && popups->GetActivePopup()) &&
           !(reboot && reboot->IsPanelActive());
}

void AudioEvent::Validate(const DataNode& node) const {
    node.Require(VolumeRange.x >= 0.f && VolumeRange.x <= VolumeRange.y && VolumeRange.y <= 1.f,
                 "VolumeRange must rise within 0 to 1");
    // A pitch of 0 would never end, and never give its slot back.
    node.Require(PitchRange.x >= Mixer::kLowestPitch && PitchRange.x <= PitchRange.y,
                 "PitchRange must rise from above 0");
    // An empty list passes, which allows an event that has only haptics.
    for (const std::string& clip : Clips)
        node.Require(Mixer::HasClip(clip), "there is no clip '" + clip + "'");
}

Voice AudioEvent::Play() const {
    if (!Haptics.empty())
        HapticsManager::Instance().PlayPreset(Pick(Haptics));
    if (Clips.empty() || (AllowOnlyOnMainGameScreen && !IsOnBareMainScreen()))
        return {};
    // Clip, volume and pitch are drawn anew on each call, so repeats of one event can differ.
    return SoundManager::Instance().PlayEffect(AudioType, Pick(Clips),
                                               {.Track = Track,
                                                .Volume = Draw(VolumeRange),
                                                .Pitch = Draw(PitchRange),
                                                .Pan = PanStereo,
                                                .Priority = Priority,
                                                .BypassTracks = BypassTrackGrouping});
}

AudioEvents::AudioEvents() {
    // Names share one table across all the files, so emplace reports a repeated name and Require
    // rejects it.
    for (const std::string& file : Assets::Current().List("data/sounds"))
        for (const auto& [name, node] : Assets::Current().ReadJson(file).Members())
            node.Require(_events.emplace(name, node.As<AudioEvent>()).second, "another file has this name too");
}

// The pointer stays valid as long as this table does: map entries do not move, and only the
// constructor adds any.
const AudioEvent* AudioEvents::Find(std::string_view name) const {
    const auto found = _events.find(name);
    return found == _events.end() ? nullptr : &found->second;
}

Voice PlaySound(std::string_view name) {
    if (name.empty())
        return {};
    if (const AudioEvent* event = AudioEvents::Current().Find(name))
        return event->Play();
    Log::Error("There is no sound '" + std::string(name) + "'");
    return {};
}

// While inactive, triggers are dropped rather than kept for later.
void AnimationAudioBridge::TriggerAudioEvent(std::string_view name) const {
    if (_isActive)
        PlaySound(name);
}

} // namespace velmora
