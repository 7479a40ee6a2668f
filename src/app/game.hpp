// Puts the engine, its systems and the game's content together. The window, the tools and the tests all run this.
#pragma once

#include "engine/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/platform/window.hpp"

namespace velmora {

struct GameOptions {
    // An empty assets folder or version stands for this build's own.
    EngineOptions Core;
    Vec2Int ScreenSize{1280, 720};
    WindowKind Window = WindowKind::None;
    // Off gives an empty scene with every system and template in place.
    bool Boot = true;
};

// Destroying it quits as a player does: the game saves.
class Game {
public:
    static constexpr float kFixedStep = 1.f / 60.f;

    explicit Game(GameOptions options);

    // Loads the boot scene, unless the constructor has.
    void Boot();
    void Step(float realDeltaSeconds = kFixedStep) { _engine.Step(realDeltaSeconds); }
    Engine& GetEngine() { return _engine; }

private:
    Engine _engine;
};

} // namespace velmora
