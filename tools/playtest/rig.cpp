/*
 * Owns at most one game at a time and takes it from set-up through launch and stepping to its end.
 * The set-up calls fill the data folder or store options and callbacks; Running then launches the
 * game when something first needs it, so Step, State or Screenshot can be the call that starts it.
 * _hasQuit tells a game not yet launched, which Running may start, from one that has ended, which
 * only Restart brings back. The data folder stays the same across launches, so a restart finds
 * what the game saved there.
 */
#include "playtest/rig.hpp"

#include "engine/audio/mixer.hpp"
#include "engine/base/files.hpp"
#include "engine/data/json_writer.hpp"
#include "engine/math/math.hpp"
#include "engine/render/picture.hpp"
#include "playtest/state.hpp"

#include <cmath>
#include <numeric>

namespace velmora::playtest {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kLevelFrames = 30;

// Writes the language into the save's settings, keeping whatever else they hold.
void SaveLocale(const fs::path& dataFolder, std::string_view locale) {
    const fs::path file = dataFolder / "local" / "Settings.json";
    JsonWriter settings;
    settings.BeginObject();
    settings.Key("Localization:0");
    settings.BeginObject();
    settings.Key("LocalizationCoreData");
    settings.BeginObject();
    settings.Member("LocaleCode", locale);
    settings.EndObject();
    settings.EndObject();
    // The old "Localization:0" is skipped because the new one is already written above; the other
    // entries are copied as they stand. Without a file the result holds the language alone.
    if (const auto text = ReadFile(file))
        for (const auto& [key, value] : DataNode::Parse(*text, file.string()).Members())
            if (key != "Localization:0") {
                settings.Key(key);
                settings.Raw(value.Dump());
            }
    settings.EndObject();
    fs::create_directories(file.parent_path());
    WriteFileAtomic(file, settings.Text());
}

} // namespace

// _ownsDataFolder reads the member _options and not the moved-from parameter, which works because
// the class declares _options first.
Rig::Rig(Options options) : _options(std::move(options)), _ownsDataFolder(_options.DataFolder.empty()) {
    if (_ownsDataFolder)
        _options.DataFolder = fs::temp_directory_path() / ("velmora-playtest-" + NewGuid());
    fs::create_directories(_options.DataFolder);
}

Rig::~Rig() {
    // The game ends before its folder is removed. The error code keeps a failed removal from
    // throwing out of the destructor.
    Quit();
    std::error_code ignored;
    if (_ownsDataFolder)
        fs::remove_all(_options.DataFolder, ignored);
}

void Rig::CopySave(const fs::path& folder) {
    RequireNotLaunched();
    fs::copy(folder, _options.DataFolder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void Rig::SetSeed(std::uint64_t seed) {
    RequireNotLaunched();
    _options.Seed = seed;
}

void Rig::SetLocale(std::string locale) {
    RequireNotLaunched();
    _options.Locale = std::move(locale);
}

void Rig::BeforeBoot(std::function<void()> setUp) {
    RequireNotLaunched();
    _setUps.push_back(std::move(setUp));
}

void Rig::Listen() {
    BeforeBoot([this] {
        _recentPower.emplace(kLevelFrames);
        Mixer::Current().SetDevice(OpenLoopbackAudioDevice([this](std::span<const float> samples) {
            const float energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.f);
            // One value out and one in keeps the window at kLevelFrames entries, the length that
            // Level divides by.
            _recentPower->pop_front();
            _recentPower->push_back(energy / static_cast<float>(std::max<std::size_t>(samples.size(), 1)));
            for (const float sample : samples) {
                _peak = std::max(_peak, std::abs(sample));
                _clipped += std::abs(sample) >= 1.f;
            }
        }));
    });
}

Engine& Rig::Running() {
    if (_hasQuit)
        throw std::runtime_error("the game has quit");
    if (!_game) {
        // Only the first launch: a restart keeps what the player chose since.
        if (!_options.Locale.empty())
            SaveLocale(_options.DataFolder, std::exchange(_options.Locale, {}));
        _game.emplace(GameOptions{
            .Core = {.DataFolder = _options.DataFolder, .AssetsFolder = _options.AssetsFolder, .Seed = _options.Seed},
            .ScreenSize = _options.ScreenSize,
            .Window = WindowKind::Offscreen,
            .Boot = false});
        // _game is already filled here, so a set-up that calls Running gets the engine instead of
        // a second launch. The list is kept, so the set-ups run again on a restart.
        for (const auto& setUp : _setUps)
            setUp();
        _game->Boot();
    }
    return _game->GetEngine();
}

void Rig::Quit() {
    _game.reset();
    _hasQuit = true;
}

void Rig::Restart() {
    Quit();
    _hasQuit = false;
    Running();
}

void Rig::Step(int frames) {
    for (int frame = 0; frame < frames && !_hasQuit; ++frame) {
        Engine& engine = Running();
        _game->Step();
        ++_framesStepped;
        if (engine.IsQuitRequested())
            Quit();
    }
}

int Rig::Frames(float seconds) {
    return RoundToInt(seconds / Game::kFixedStep);
}

DataNode Rig::State() {
    JsonWriter state;
    state.BeginObject();
    if (!_hasQuit) {
        Running();
        WriteState(state);
        if (_recentPower) {
            state.Member("level", Level());
            state.Member("peak", _peak);
            state.Member("clipped", _clipped);
        }
    }
    state.Member("running", !_hasQuit);
    state.EndObject();
    return DataNode::Parse(state.Text(), "state");
}

void Rig::Screenshot(const fs::path& file) {
    Running();
    Picture::Current().SaveScreenshot(file);
}

void Rig::RequireNotLaunched() const {
    if (_game || _hasQuit)
        throw std::runtime_error("this belongs at the top of the script, before the game starts");
}

float Rig::Level() const {
    // The root of the mean power. The window starts as zeros, so a steady power of 0.25 reads
    // sqrt(10 * 0.25 / 30), about 0.29, after 10 entries and 0.5 once all 30 are in.
    return std::sqrt(std::accumulate(_recentPower->begin(), _recentPower->end(), 0.f) / kLevelFrames);
}

} // namespace velmora::playtest
