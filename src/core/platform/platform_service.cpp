/*
 * Runs the platform wrapper's life: created in Initialize, ticked by PlatformTicker and released
 * in Dispose.
 */
#include "core/platform/platform_service.hpp"

#include "core/platform/android_platform_wrapper.hpp"

namespace velmora {

void PlatformService::Initialize() {
    _wrapper = CreateWrapper();
    _wrapper->Initialize();
}

void PlatformService::Dispose() {
    // The move empties the member first, so a Tick or a second Dispose from here on finds no
    // wrapper.
    if (const auto wrapper = std::move(_wrapper))
        wrapper->Dispose();
}

void PlatformService::Tick() {
    if (_wrapper)
        _wrapper->Tick();
}

std::unique_ptr<IPlatformWrapper> PlatformService::CreateWrapper() {
    // The wrapper is built on game services, so the unconfigured ones are added when the engine
    // holds none for Get to find.
    if (!Engine::Find<IGameServices>())
        Engine::Current().AddSystem(MakeUnconfiguredGameServices());
    return std::make_unique<AndroidGooglePlayPlatformWrapper>(Engine::Get<IGameServices>());
}

void PlatformTicker::Update() {
    if (_platformService)
        _platformService->Tick();
}

} // namespace velmora
