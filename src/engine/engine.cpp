/*
 * Owns one game's services and drives them in a fixed order. Step() advances the clock first, so
 * the whole frame shares one delta, then runs the early, main and late phases and frees destroyed
 * objects last. The destructor shuts the scene down before the systems, and Engine::Current()
 * keeps working until its end.
 */
#include "engine/engine.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/guarded.hpp"
#include "engine/data/preferences.hpp"
#include "engine/scene/scene.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tasks/worker.hpp"
#include "engine/tween/tweener.hpp"

namespace velmora {

void Time::Advance(float realDelta) {
    _clock.realDelta = realDelta;
    // The cap comes before the scale, so at scale 2 the delta can reach twice kMaxDelta. realNow
    // still takes in the full length of a slow frame.
    _clock.delta = std::min(realDelta, kMaxDelta) * _clock.scale;
    _clock.realNow += _clock.realDelta;
    _clock.now += _clock.delta;
    ++_clock.frame;
}

std::chrono::system_clock::time_point Time::Calendar() {
    using namespace std::chrono;
    if (const auto& calendar = Engine::Current().Options().Calendar)
        return calendar();
    // Follows real time, not the scaled clock: with RealNow() at 90, this is 00:01:30 on that day.
    return sys_days(2026y / January / 5) + duration_cast<system_clock::duration>(duration<double>(RealNow()));
}

RandomGenerator& Random::Shared() {
    return Engine::Current().SharedRandom();
}

RandomGenerator& Random::Cosmetic() {
    return Engine::Current().CosmeticRandom();
}

Engine::Engine(EngineOptions options)
    : _options(std::move(options)), _sharedRandom(_options.Seed), _cosmeticRandom(~_options.Seed),
      _disk(std::make_unique<Worker>(_options.Lockstep)), _assets(std::make_unique<Assets>(_options.AssetsFolder)),
      _strings(std::make_unique<StringTables>(*_assets)),
      _preferences(std::make_unique<Preferences>(_options.DataFolder / "preferences.json")),
      _scheduler(std::make_unique<Scheduler>()), _tweener(std::make_unique<Tweener>()),
      _scene(std::make_unique<Scene>()) {
    if (_current)
        throw std::logic_error("Another engine is still running");
    // Set after the members are built, so their constructors must not call Engine::Current().
    _current = this;
    Time::Reset();
}

Engine::~Engine() {
    _scene->Broadcast([](Component& component) { component.OnQuit(); });
    _scene->Shutdown();
    _tweener->Clear();
    while (!_systems.empty()) {
        SystemEntry entry = std::move(_systems.back());
        // The entry leaves the list before its system is destroyed, so a system added by that
        // destructor is appended and destroyed by this loop too. The slot is cleared afterwards,
        // so Find() still returns the system while its destructor runs.
        _systems.pop_back();
        entry.system.reset();
        entry.clearSlot();
    }
    _scheduler->DestroyStopped();
    _current = nullptr;
}

void Engine::Step(float realDeltaSeconds) {
    Time::Advance(realDeltaSeconds);
    RunSystems(&System::BeginFrame);

    _scene->StartNewComponents();
    // A backlog of 2.5 fixed steps runs two and carries half a step into the next frame; a short
    // frame may run none.
    for (_physicsBacklog += Time::Delta(); _physicsBacklog >= Time::kFixedDelta; _physicsBacklog -= Time::kFixedDelta)
        _scene->Run(FramePhase::FixedUpdate);
    _scene->Run(FramePhase::Update);
    _scheduler->Run(LoopPhase::Update);
    _tweener->Update();
    RunSystems(&System::Update);

    // Repeated for components that were added during the updates above, ahead of LateUpdate.
    _scene->StartNewComponents();
    _scene->Run(FramePhase::LateUpdate);
    _scheduler->Run(LoopPhase::LateUpdate);
    RunSystems(&System::EndFrame);

    _scheduler->DestroyStopped();
    _scene->FreeDestroyed();
}

void Engine::SetFocused(bool focused) {
    // The new state is stored before anyone is told, so listeners already see it in IsFocused(),
    // and a repeated call tells no one.
    if (std::exchange(_focused, focused) == focused)
        return;
    RunGuarded("a focus listener", [&] { OnFocusChanged(focused); });
    _scene->Broadcast([focused](Component& component) { component.OnFocus(focused); });
}

void Engine::SetPaused(bool paused) {
    if (std::exchange(_paused, paused) != paused)
        _scene->Broadcast([paused](Component& component) { component.OnPause(paused); });
}

void Engine::Adopt(std::unique_ptr<System> system, void (*clearSlot)()) {
    _systems.push_back({std::move(system), clearSlot});
}

void Engine::RunSystems(void (System::*hook)()) {
    // By index: a system may bring another into being.
    for (std::size_t index = 0; index < _systems.size(); ++index)
        RunGuarded("a system", [&] { (*_systems[index].system.*hook)(); });
}

} // namespace velmora
