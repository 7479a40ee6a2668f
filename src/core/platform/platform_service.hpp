// Creates and holds the platform wrapper: Service<PlatformService>().Wrapper().
#pragma once

#include "core/framework/service_locator.hpp"
#include "core/platform/platform_wrapper.hpp"
#include "engine/base/handle.hpp"

#include <memory>

namespace velmora {

// Ticks do not arrive by themselves: a PlatformTicker in the scene forwards them.
class PlatformService : public IService {
public:
    void Initialize() override;
    void Dispose() override;
    void Tick();

    // Throws before Initialize and after Dispose.
    IPlatformWrapper& Wrapper() const { return *Handle<IPlatformWrapper>(_wrapper.get()); }

private:
    static std::unique_ptr<IPlatformWrapper> CreateWrapper();

    std::unique_ptr<IPlatformWrapper> _wrapper;
};

// Carries a scene object's component update over to the PlatformService, which is no component
// itself.
class PlatformTicker : public Component, public IInitializable {
public:
    using Component::Component;

    void Initialize() override { _platformService = &Service<PlatformService>(); }
    void Update() override;

private:
    // Not owned. Null until Initialize, and Update does nothing until then.
    PlatformService* _platformService = nullptr;
};

} // namespace velmora
