/*
 * Owns the services in a vector whose order is their start order, which lookup by type follows
 * too.
 */
#include "core/framework/service_locator.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/platform/platform_service.hpp"
#include "core/save/cloud_data_service.hpp"
#include "core/save/local_data_service.hpp"

namespace velmora {

ServiceLocator::~ServiceLocator() {
    // Pops from the back so that a service is destroyed before the earlier ones it may rely on.
    while (!_services.empty())
        _services.pop_back();
}

void ServiceLocator::Initialize() {
    // Service<T>() calls this on each lookup, so a filled list returns at once; after Dispose()
    // the next call registers a new set.
    if (!_services.empty())
        return;
    RegisterService(std::make_unique<AssetLoadService>());
    RegisterService(std::make_unique<PlatformService>());
    RegisterService(std::make_unique<CloudDataService>(CloudPlatform::Auto));
    RegisterService(std::make_unique<LocalDataService>());
    RegisterService(std::make_unique<DefinitionService>());
}

void ServiceLocator::Dispose() {
    for (const auto& service : _services)
        service->Dispose();
    _services.clear();
}

void ServiceLocator::RegisterService(std::unique_ptr<IService> service) {
    // Appended first, so a service whose Initialize() calls Service<T>() finds a non-empty list
    // and does not restart registration.
    _services.emplace_back(std::move(service))->Initialize();
}

void ServiceLocator::UnregisterService(const IService& service) {
    // Matches by address; an unknown service is ignored.
    const auto found = std::ranges::find(_services, &service, &std::unique_ptr<IService>::get);
    if (found == _services.end())
        return;
    (*found)->Dispose();
    _services.erase(found);
}

} // namespace velmora
