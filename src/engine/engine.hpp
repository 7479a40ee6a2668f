// One running game: its clock, scene, tasks and systems, stepped a frame at a time by whoever owns it.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/names.hpp"
#include "engine/base/owner.hpp"
#include "engine/math/random.hpp"
#include "engine/time.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

class Assets;
class Preferences;
class Scene;
class Scheduler;
class StringTables;
class Tweener;
class Worker;

struct EngineOptions {
    std::filesystem::path DataFolder;
    std::filesystem::path AssetsFolder;
    std::string Version;
    std::uint64_t Seed = 1;
    // Without one, the calendar starts on a fixed day and follows the stepped time.
    std::function<std::chrono::system_clock::time_point()> Calendar;
    bool DebugBuild = true;
    // Makes disk work take a fixed number of frames, so that a seed always gives the same game.
    bool Lockstep = true;
};

// A part of the engine that is plugged in from outside (window, renderer, input, sound) or made on first use.
// Systems outlive the scene, run in the order in which they were added and are destroyed in reverse.
class System : public Owner {
public:
    // Before anything in the scene runs.
    virtual void BeginFrame() {}
    // After the components' Update, the tasks and the tweens; before LateUpdate.
    virtual void Update() {}
    // After LateUpdate and before destroyed objects are freed.
    virtual void EndFrame() {}
};

class Engine {
public:
    // One at a time in a process.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return *_current; }
    static bool IsRunning() { return _current != nullptr; }

    void Step(float realDeltaSeconds);

    void SetFocused(bool focused);
    bool IsFocused() const { return _focused; }
    // The app went to the background or came back. This is not the game's pause menu.
    void SetPaused(bool paused);
    // Asks whoever runs the loop to stop. The scene hears OnQuit when the engine is destroyed.
    void RequestQuit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }

    // Registers a system under Interface: AddSystem<Renderer>(MakeGlRenderer(window)).
    template <class Interface>
    Interface& AddSystem(std::unique_ptr<Interface> system) {
        _slot<Interface> = system.get();
        Adopt(std::move(system), [] { _slot<Interface> = nullptr; });
        return *_slot<Interface>;
    }

    template <class T>
    static T* Find() {
        return _slot<T>;
    }

    // A system that needs no arguments is made on first use; any other must have been added.
    template <class T>
    static T& Get() {
        if (_slot<T>)
            return *_slot<T>;
        if constexpr (std::is_default_constructible_v<T>)
            return Current().AddSystem(std::make_unique<T>());
        else
            throw std::logic_error("The engine has no " + std::string(TypeName<T>()));
    }

    const EngineOptions& Options() const { return _options; }
    Scene& GetScene() { return *_scene; }
    Assets& GetAssets() { return *_assets; }
    StringTables& Strings() { return *_strings; }
    Preferences& GetPreferences() { return *_preferences; }
    Scheduler& Tasks() { return *_scheduler; }
    Tweener& Tweens() { return *_tweener; }
    Worker& Disk() { return *_disk; }
    RandomGenerator& SharedRandom() { return _sharedRandom; }
    RandomGenerator& CosmeticRandom() { return _cosmeticRandom; }

    Event<bool> OnFocusChanged;

private:
    struct SystemEntry {
        std::unique_ptr<System> system;
        void (*clearSlot)();
    };

    void Adopt(std::unique_ptr<System> system, void (*clearSlot)());
    void RunSystems(void (System::*hook)());

    static inline Engine* _current = nullptr;
    template <class T>
    static inline T* _slot = nullptr;

    EngineOptions _options;
    RandomGenerator _sharedRandom;
    RandomGenerator _cosmeticRandom;
    std::unique_ptr<Worker> _disk;
    std::unique_ptr<Assets> _assets;
    std::unique_ptr<StringTables> _strings;
    std::unique_ptr<Preferences> _preferences;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<Tweener> _tweener;
    std::vector<SystemEntry> _systems;
    std::unique_ptr<Scene> _scene;
    double _physicsBacklog = 0.;
    bool _focused = true;
    bool _paused = false;
    bool _quitRequested = false;
};

} // namespace velmora
