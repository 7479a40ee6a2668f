// Plays the jukebox's songs: the chosen one over and over, or all of them shuffled.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/base/event.hpp"
#include "engine/data/record.hpp"
#include "engine/scene/scene_object.hpp"

#include <string>
#include <vector>

namespace velmora {

class DataNode;
class IVelmState;

struct Song {
    // Shown as it is, in every language.
    std::string Name;
    std::string Clip;
    VELMORA_RECORD(Name, Clip)

    void Validate(const DataNode& node) const;
};

struct MusicPlaylist {
    std::vector<Song> Songs;
    VELMORA_RECORD(Songs)

    void Validate(const DataNode& node) const;
};

class MusicController : public Component, public IInitializable {
public:
    explicit MusicController(SceneObject& object);

    void Initialize() override;
    void Update() override;

    const MusicPlaylist& GetPlaylist() const { return _playlist; }
    int GetCurrentIndex() const { return _currentIndex; }
    // Changes to that song at once. It repeats unless shuffle is on.
    void SetFocusedSongIndex(int index);
    void RefreshShufflePreference();
    void SetPauseForPlaylist(bool paused);

    // Raised whenever a song of the playlist starts.
    Event<> OnPlaylistChangedMusic;

private:
    void OnStateChanged(const IVelmState& state);
    void PlaySong(int index);
    int DrawShuffled();

    const MusicPlaylist& _playlist;
    std::vector<int> _unplayed; // in this round of the shuffle
    Voice _songVoice;
    int _currentIndex = 0;
    int _focusedIndex = 0;
    bool _shuffle = false;
    bool _paused = false;
    bool _started = false;
};

} // namespace velmora
