// Loads and instantiates templates by address. Results arrive in the frame loop, never inside the call.
#pragma once

#include "core/framework/service_locator.hpp"
#include "engine/assets/assets.hpp"

#include <set>

namespace velmora {

class AssetLoadService : public Owner, public IService {
public:
    using Arrival = std::function<void(SceneObject&)>;
    using Failure = std::function<void(const std::exception&)>;

    void Initialize() override;
    // Fails as the initialization did.
    Task<> InitializationTask() const;

    // The builder of a template; a template that has been loaded before comes at once. Throws for an unknown address.
    Task<TemplateBuilder> LoadObjByReferenceAsync(std::string reference);
    void ReleaseAsset(const std::string& reference) { _loaded.erase(reference); }
    bool IsAssetLoaded(AssetKind kind, std::string_view address) const;

    // Nothing is made if the task is dropped first.
    Task<Handle<SceneObject>> InstantiateByReferenceAsync(std::string reference, Handle<SceneObject> parent = {});
    // Nothing is made, and neither callback runs, if the requester has gone by then.
    Job InstantiateByAddress(Owner& requester, std::string address, Arrival onSuccess, Failure onError = {});
    void ReleaseInstance(SceneObject& instance) { instance.Destroy(); }

private:
    Task<> InstantiateAndReport(std::string address, Arrival onSuccess, Failure onError);

    std::set<std::string> _loaded;
    std::exception_ptr _initializationError;
};

} // namespace velmora
