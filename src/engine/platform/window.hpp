// The surface that the game is shown on, and what else it asks of the desktop around it.
#pragma once

#include "engine/base/event.hpp"
#include "engine/engine.hpp"
#include "engine/math/vector.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

class Renderer;

enum class WindowKind {
    // Draws nothing.
    None,
    // Draws into memory, and starts GL only if a frame is ever asked for.
    Offscreen,
    Desktop,
};

class Window : public System {
public:
    static Window& Current() { return Engine::Get<Window>(); }

    // In pixels.
    virtual Vec2Int Size() const = 0;
    virtual void Resize(Vec2Int size) = 0;
    // In hertz; 0 when it is not known.
    virtual double RefreshRate() const = 0;
    virtual bool IsMinimised() const = 0;

    virtual Renderer& GetRenderer() = 0;
    virtual void Present() = 0;
    // Hands input, focus and quit requests to the engine.
    virtual void PumpEvents() = 0;

    virtual void SetPointerVisible(bool visible) = 0;
    virtual void SetKeepAwake(bool keepAwake) = 0;
    // The picture the desktop shows for the program (a PNG); one that cannot be read leaves the desktop's own.
    virtual void SetIcon(const std::filesystem::path& png) = 0;
    // Opens a link in the browser. Anything but http(s) is refused.
    bool OpenUrl(const std::string& url);

    // Frames a second; 0 or less leaves it to the display.
    int TargetFrameRate = -1;
    Event<const std::string&> OnUrlOpened;

protected:
    virtual bool LaunchBrowser(const std::string& url) = 0;
};

// Throws with a line for the player when there is no display or no GL.
std::unique_ptr<Window> MakeWindow(WindowKind kind, const std::string& title, Vec2Int size);

// The player's own folder for this program's files.
std::filesystem::path DefaultDataFolder(const std::string& programName);

} // namespace velmora
