// Owns the plain services and finds them by type.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "engine/base/names.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

class DefinitionService : public IService {};

class ServiceLocator : public ManagerSingleton<ServiceLocator>, public IInitializable, public IVelmDisposable {
public:
    using ManagerSingleton::ManagerSingleton;
    ~ServiceLocator() override;

    // Registers the game's services, once. A later one may rely on an earlier one.
    void Initialize() override;
    void Dispose() override;

    // The locator owns what it registers, so one service cannot be registered twice.
    void RegisterService(std::unique_ptr<IService> service);
    void UnregisterService(const IService& service);

    // The first registered service that is a T, or null.
    template <class T>
    T* GetService() const {
        for (const auto& service : _services)
            if (T* found = dynamic_cast<T*>(service.get()))
                return found;
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<IService>> _services;
};

// For the services that every game has: Service<LocalDataService>().SaveAll().
template <class T>
T& Service() {
    ServiceLocator& locator = ServiceLocator::Instance();
    locator.Initialize();
    if (T* service = locator.GetService<T>())
        return *service;
    throw std::logic_error(std::string(TypeName<T>()) + " is not registered");
}

} // namespace velmora
