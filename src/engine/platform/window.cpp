/*
 * Opens the game's window through SDL with an OpenGL ES 3.0 context, or takes its place when
 * nothing is to be shown. MakeWindow picks the class: DesktopWindow opens its surface and renderer
 * at once and passes SDL's events to the input and the engine, while HiddenWindow holds a size and
 * builds a renderer on the first GetRenderer. Where GL is used, a GlSurface owns the window and
 * context and must outlive the renderer, whose GL objects live in that context.
 */
#include "engine/platform/window.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/render/gl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <fmt/format.h>
#include <stdexcept>

namespace velmora {
namespace fs = std::filesystem;
namespace {

constexpr Vec2Int kSmallestWindow{480, 270};

// Started once and kept for the rest of the process: starting the GL driver again for each game is slow, and an
// unloaded driver leaves behind memory that the leak checker can no longer trace.
void StartVideo(bool desktop) {
    static bool started = false;
    if (started)
        return;
    // Where there is a display, the offscreen driver must still be asked for by name.
    if (!desktop)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL prefers GLX on X11 unless told otherwise; the choice has to stand before video and GL
    // start.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    const bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The hint matters only while the driver is being chosen. Resetting it gives the setting back
    // to the environment.
    if (!desktop)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!initialised)
        throw std::runtime_error(fmt::format("No display to show the game on ({})", SDL_GetError()));
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        // The message is copied first, since later SDL calls may overwrite it. Video is shut down
        // again and `started` stays false, so the next surface tries from the beginning.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(
            fmt::format("This computer's graphics cannot run the game: it needs OpenGL ES 3.0 ({})", reason));
    }
    started = true;
}

// A window and an ES 3.0 context on it, let go in reverse.
class GlSurface {
public:
    GlSurface(const std::string& title, Vec2Int size, bool desktop) {
        StartVideo(desktop);
        // SDL falls back to drawing nowhere when there is no display; a desktop window wants one, unless asked.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (desktop && (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
            throw std::runtime_error("No display to show the game on");
        // SDL applies these to windows and contexts made afterwards, so they come before
        // SDL_CreateWindow. The renderer draws in order without a depth test and needs neither a
        // depth nor a stencil buffer.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        const Uint32 flags =
            SDL_WINDOW_OPENGL | (desktop ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
        _window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
        if (!_window)
            Fail(fmt::format("Cannot open a window ({})", SDL_GetError()));
        _context = SDL_GL_CreateContext(_window);
        if (!_context)
            Fail(fmt::format("This computer's graphics cannot run the game: it needs OpenGL ES 3.0 ({})",
                             SDL_GetError()));
        SDL_SetWindowMinimumSize(_window, kSmallestWindow.x, kSmallestWindow.y);
    }

    ~GlSurface() { Close(); }
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    SDL_Window* Get() const { return _window; }

private:
    // A constructor that throws does not run its own destructor, so what was opened is closed
    // here. The caller has already built the reason, which closing therefore cannot change.
    [[noreturn]] void Fail(const std::string& reason) {
        Close();
        throw std::runtime_error(reason);
    }

    // The context goes before the window it was made on. Null members are skipped, which lets a
    // half-built surface be closed too, and clearing them makes a second call do nothing.
    void Close() {
        if (_context)
            SDL_GL_DeleteContext(_context);
        if (_window)
            SDL_DestroyWindow(_window);
        _context = nullptr;
        _window = nullptr;
    }

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

// Needs the context to be current already, because the renderer compiles its shaders and makes its
// buffers as it is built.
std::unique_ptr<Renderer> MakeRenderer(bool intoMemory) {
    return MakeGlRenderer(Engine::Current().GetAssets().PathOf("shaders"), intoMemory);
}

// Shows nothing, or draws into memory once a frame is asked for.
class HiddenWindow final : public Window {
public:
    HiddenWindow(WindowKind kind, std::string title, Vec2Int size)
        : _drawsIntoMemory(kind == WindowKind::Offscreen), _title(std::move(title)), _size(size) {}

    ~HiddenWindow() override {
        // The renderer's textures belong to the context.
        _renderer.reset();
    }

    Vec2Int Size() const override { return _size; }
    void Resize(Vec2Int size) override { _size = size; }
    double RefreshRate() const override { return 0.; }
    bool IsMinimised() const override { return false; }

    Renderer& GetRenderer() override {
        // The 16 by 16 window does not limit the picture: a renderer that draws into memory uses a
        // texture of the frame's own size. A window of kind None falls through to the
        // NullRenderer.
        if (!_renderer && _drawsIntoMemory) {
            _surface.emplace(_title, Vec2Int{16, 16}, false);
            _renderer = MakeRenderer(true);
        }
        if (!_renderer)
            _renderer = std::make_unique<NullRenderer>();
        return *_renderer;
    }

    void Present() override {}
    void PumpEvents() override {}
    void SetPointerVisible(bool) override {}
    void SetKeepAwake(bool) override {}
    void SetIcon(const std::filesystem::path&) override {}

private:
    // Reports success, so OpenUrl raises OnUrlOpened here as it does on a desktop.
    bool LaunchBrowser(const std::string& url) override {
        Log::Info("No browser here for " + url);
        return true;
    }

    bool _drawsIntoMemory;
    std::string _title;
    Vec2Int _size;
    std::optional<GlSurface> _surface;
    std::unique_ptr<Renderer> _renderer;
};

class DesktopWindow final : public Window {
public:
    DesktopWindow(const std::string& title, Vec2Int size) : _surface(title, size, true) {
        // Vsync where the driver has it; otherwise the loop keeps the pace.
        _vsync = SDL_GL_SetSwapInterval(1) == 0;
        // _vsync remembers whether the driver took an interval of 1 at all; _swapInterval is the
        // last one it accepted, which Present compares against.
        _swapInterval = _vsync ? 1 : 0;
        _renderer = MakeRenderer(false);
        _input.emplace(Input::Current());
        SDL_ShowCursor(SDL_ENABLE);
    }

    // The surface is a member and is destroyed after this body, so the context still stands while
    // the renderer deletes its textures and buffers.
    ~DesktopWindow() override {
        _input.reset();
        _renderer.reset();
    }

    // The drawable size, not the window size: on a display with two pixels to a point, a window
    // 800 points wide reports 1600.
    Vec2Int Size() const override {
        Vec2Int pixels;
        SDL_GL_GetDrawableSize(_surface.Get(), &pixels.x, &pixels.y);
        return pixels;
    }

    void Resize(Vec2Int size) override { SDL_SetWindowSize(_surface.Get(), size.x, size.y); }

    double RefreshRate() const override {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(_surface.Get());
        return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0.;
    }

    // A hidden window counts as minimised too.
    bool IsMinimised() const override {
        return (SDL_GetWindowFlags(_surface.Get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    }

    Renderer& GetRenderer() override { return *_renderer; }

    void Present() override {
        // A frame rate of the game's own choosing is kept by the loop, not by the display.
        const int interval = TargetFrameRate > 0 || !_vsync ? 0 : 1;
        // The driver is asked only when the interval changes. If it refuses, _swapInterval keeps
        // its old value and the next frame asks again. With vsync, a TargetFrameRate of 30 gives
        // 0, and going back to -1 gives 1.
        if (interval != _swapInterval && SDL_GL_SetSwapInterval(interval) == 0)
            _swapInterval = interval;
        SDL_GL_SwapWindow(_surface.Get());
    }

    void PumpEvents() override {
        Engine& engine = Engine::Current();
        Vec2Int points;
        // SDL gives mouse positions in window points while Size is in pixels, so Translate gets
        // both. They are measured once before the loop; a resize that arrives during it counts
        // from the next call.
        SDL_GetWindowSize(_surface.Get(), &points.x, &points.y);
        const Vec2 pixels = Size().ToVec2();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The input sees each event first, including those that the switch acts on.
            _input->Translate(event, points.ToVec2(), pixels);
            switch (event.type) {
            case SDL_QUIT:
                engine.RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine.SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                // Losing focus only tells the engine so; minimising is what pauses it.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    engine.SetFocused(true);
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    engine.SetFocused(false);
                else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    engine.SetPaused(true);
                else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                    engine.SetPaused(false);
                break;
            default:
                break;
            }
        }
        // Runs once the queue is empty, so that it follows the translation of all events of this
        // call.
        _input->Update();
    }

    void SetPointerVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    void SetKeepAwake(bool keepAwake) override {
        if (keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    void SetIcon(const std::filesystem::path& png) override {
        // SDL keeps its own copy of an icon, so the picture can be freed on return. The deleter is
        // not called when loading failed and the pointer is null.
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(IMG_Load(png.c_str()), SDL_FreeSurface);
        if (picture)
            SDL_SetWindowIcon(_surface.Get(), picture.get());
        else
            Log::Warning(fmt::format("Cannot read the window's icon {} ({})", png.string(), IMG_GetError()));
    }

private:
    bool LaunchBrowser(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }

    // Declared before the renderer, and so built before it and destroyed after it.
    GlSurface _surface;
    bool _vsync = false;
    int _swapInterval = 0;
    std::unique_ptr<Renderer> _renderer;
    std::optional<SdlInput> _input;
};

} // namespace

// The address is checked before the desktop sees it, and OnUrlOpened is raised only when
// LaunchBrowser reports success. A refused address and a failed launch both log a warning and
// return false.
bool Window::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Did not open the link " + url);
        return false;
    }
    const bool opened = LaunchBrowser(url);
    if (opened)
        OnUrlOpened(url);
    else
        Log::Warning("Did not open the link " + url);
    return opened;
}

std::unique_ptr<Window> MakeWindow(WindowKind kind, const std::string& title, Vec2Int size) {
    if (kind == WindowKind::Desktop)
        return std::make_unique<DesktopWindow>(title, size);
    return std::make_unique<HiddenWindow>(kind, title, size);
}

// SDL creates the folder if it is not there yet and returns memory that has to go back through
// SDL_free.
fs::path DefaultDataFolder(const std::string& programName) {
    const std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath(nullptr, programName.c_str()), SDL_free);
    if (!path)
        throw std::runtime_error(fmt::format("There is no folder to keep the game in ({})", SDL_GetError()));
    return fs::path(path.get()).lexically_normal();
}

} // namespace velmora
