// Composes a frame: the sorted world, then the overlays, then the full-screen effects.
#pragma once

#include "engine/base/event.hpp"
#include "engine/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen_effects.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmora {

class Renderer;
class WorldDrawable;
struct Image;

class Picture : public System {
public:
    static Picture& Current() { return Engine::Get<Picture>(); }

    // Drawing changes nothing in the game, so a frame may be drawn or skipped at will.
    void Draw();
    // These draw a frame first. Saving throws when it fails.
    Image Capture();
    void SaveScreenshot(const std::filesystem::path& path);

    Camera View;
    ScreenEffects Effects;
    Color Background = Color::FromRgb(0x120a22);
    // A line over the world for a while, in debug builds only. World coordinates; the time is real time.
    void DrawDebugLine(Vec2 from, Vec2 to, Color color, float seconds);
    std::size_t DebugLineCount() {
        DropExpiredDebugLines();
        return _debugLines.size();
    }

    // Both draw in window pixels: the UI first, then what flies over it.
    Event<Renderer&> OnDrawUi;
    Event<Renderer&> OnDrawOverUi;

private:
    friend class SortingGroup;
    friend class WorldDrawable;

    struct DebugLine {
        Vec2 From;
        Vec2 To;
        Color Tint;
        double Until;
    };

    struct Entry {
        std::array<std::uint64_t, 3> key;
        WorldDrawable* drawable;
    };

    void Add(WorldDrawable& drawable);
    void Remove(WorldDrawable& drawable);
    void DropRemoved();
    void Sort();
    void DrawWorld(Renderer& renderer);
    void DrawDebugLines(Renderer& renderer, const Transform& toScreen);
    void DropExpiredDebugLines();

    // Stays in drawing order from frame to frame, so that a quiet frame needs no sort.
    std::vector<Entry> _entries;
    std::vector<DebugLine> _debugLines;
    std::size_t _removedCount = 0;
    std::uint32_t _nextSerial = 0;
    // Changes whenever a sorting group is made.
    std::uint32_t _groupsVersion = 1;
};

} // namespace velmora
