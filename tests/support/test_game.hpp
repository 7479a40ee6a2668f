// A game without picture or sound on a data folder of its own, for tests.
#pragma once

#include "app/game.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tasks/task.hpp"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    void Write(std::string_view relativePath, std::string_view text) const;
    // Empty when there is no such file.
    std::string Read(std::string_view relativePath) const;

private:
    std::filesystem::path _path;
};

// The game's own assets mirrored by links, in which a test may replace or add files.
class AssetsOverlay {
public:
    AssetsOverlay();

    const std::filesystem::path& Path() const { return _folder.Path(); }
    void Write(std::string_view relativePath, std::string_view text) const;

private:
    TempFolder _folder;
};

// Collects the log while it lives, so that errors which a test provokes do not fail it.
class LogCapture {
public:
    LogCapture();

    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }

    std::vector<std::string> Lines;
    std::vector<std::string> Warnings;
    std::vector<std::string> Errors;

private:
    LogSink _sink;
};

// Begins with every system and template but an empty scene; managers are made on first use.
class GameTest : public testing::Test {
protected:
    GameTest();

    // Quits the running game, which saves, and runs a new one on the same folder until start-up has finished.
    void Launch();
    // The same with an empty scene.
    void LaunchEmpty();
    // Enters the main game state as a player who keeps the first night's house rules as offered: the floor's clock
    // stands still while they are asked.
    static void EnterFloor();
    // Launches a returning player's casino, past the difficulty choice and the welcome, with the HUD up on the floor.
    void LaunchOnTheFloor();
    void Quit() { _game.reset(); }
    // Copies tests/saves/<name> into the data folder, for the next Launch.
    void UseSave(std::string_view name);

    void Step(int frames = 1);
    void Run(float seconds);
    // False when the time runs out first.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 30.f);

    template <class T>
    T Await(Task<T> task) {
        if (!RunUntil([&task] { return task.IsDone(); }))
            throw std::runtime_error("The task did not finish");
        return task.Result();
    }

    TempFolder Data;
    // Read by each Launch.
    GameOptions Options;
    // Run by each Launch before the game boots, to add systems such as stand-in game services.
    std::function<void()> BeforeBoot;

private:
    std::optional<Game> _game;
};

} // namespace velmora
