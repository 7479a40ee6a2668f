#include "core/sound/sound_fixture.hpp"

#include "app/build_info.hpp"

#include <fstream>

namespace velmora {
namespace fs = std::filesystem;

AssetsOverlay::AssetsOverlay() {
    const fs::path source = DefaultAssetsFolder();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = Path() / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
}

void AssetsOverlay::Write(std::string_view relativePath, std::string_view text) const {
    const fs::path path = Path() / relativePath;
    fs::create_directories(path.parent_path());
    // Never through the link, which would change the game's own file.
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << text;
}

void SoundTest::LaunchListening() {
    Launch();
    Mixer::Current().SetDevice(OpenLoopbackAudioDevice(
        [this](std::span<const float> samples) { _heard.insert(_heard.end(), samples.begin(), samples.end()); }));
    Sound().GetMusicController().SetPauseForPlaylist(true);
}

Loudness SoundTest::Listen(float seconds) {
    _heard.clear();
    Run(seconds);
    Loudness loudness;
    for (std::size_t index = 0; index + 1 < _heard.size(); index += 2) {
        loudness.Left += double{_heard[index]} * _heard[index];
        loudness.Right += double{_heard[index + 1]} * _heard[index + 1];
    }
    return {std::sqrt(loudness.Left), std::sqrt(loudness.Right)};
}

Loudness SoundTest::PlayAndListen(const std::string& clip, PlayOptions options, AudioEventType type) {
    Sound().PlayEffect(type, clip, options);
    return Listen(SecondsOf(clip) + 0.1f);
}

} // namespace velmora
