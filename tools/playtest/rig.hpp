// The game under test: started without a display, stepped at a fixed rate, and restarted on the same folder.
#pragma once

#include "app/game.hpp"
#include "engine/data/data_node.hpp"
#include "engine/engine.hpp"
#include "engine/math/vector.hpp"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::playtest {

struct Options {
    // Empty stands for a fresh temporary folder.
    std::filesystem::path DataFolder;
    std::filesystem::path AssetsFolder;
    std::uint64_t Seed = 1;
    Vec2Int ScreenSize{1280, 720};
    // Speaks this language from the first frame, as after a player chose it on the Game tab; empty keeps the save's.
    std::string Locale;
    // Takes each `look NAME [LIKE]` of a script in place of its own `fits` and `overlaps`, as a sweep that records
    // what every screen shows does; the script goes on whatever it finds. LIKE names the screen of a fresh start that
    // this one must be laid out as, or is empty.
    std::function<void(const std::string& screen, const std::string& like)> OnLook;
};

class Rig {
public:
    explicit Rig(Options options);
    ~Rig();

    // These set up the next launch, and throw while a game is running.
    void CopySave(const std::filesystem::path& folder);
    void BeforeBoot(std::function<void()> setUp);
    void SetSeed(std::uint64_t seed);
    void SetLocale(std::string locale);
    // Really mixes the sound, which takes time, and adds its loudness to the state as `level`, with `peak`, the
    // largest sample since, and `clipped`, how many samples reached full scale.
    void Listen();

    // Launches the game on first use. Throws once the game has quit by itself.
    Engine& Running();
    bool HasQuit() const { return _hasQuit; }
    void Quit();
    void Restart();

    void Step(int frames = 1);
    static int Frames(float seconds);
    // Every frame stepped, over all launches.
    std::int64_t FramesStepped() const { return _framesStepped; }
    Vec2 ScreenSize() const { return _options.ScreenSize.ToVec2(); }

    DataNode State();
    void Screenshot(const std::filesystem::path& file);

private:
    void RequireNotLaunched() const;
    float Level() const;

    Options _options;
    bool _ownsDataFolder;
    std::vector<std::function<void()>> _setUps;
    std::optional<std::deque<float>> _recentPower; // of the mixed sound, one value a frame
    float _peak = 0.f;
    std::int64_t _clipped = 0;
    std::optional<Game> _game;
    bool _hasQuit = false;
    std::int64_t _framesStepped = 0;
};

} // namespace velmora::playtest
