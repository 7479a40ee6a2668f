// Loads and instantiates templates by address, keeping one load of each address for as long as something holds it.
#pragma once

#include "core/framework/service_locator.hpp"
#include "engine/assets/assets.hpp"

#include <map>

namespace velmora {

// A load is held by its reference from the first LoadObjByReferenceAsync until ReleaseAsset, and by every instance
// made through the service until that instance is released or destroyed. All who ask while it is held, or while it
// is still under way, share it: its template, or its failure. Results arrive in the frame loop, never inside the call,
// unless the load is already complete.
class AssetLoadService : public Owner, public IService {
public:
    using Arrival = std::function<void(SceneObject&)>;
    using Failure = std::function<void(const std::exception&)>;

    void Initialize() override;
    // Fails as the initialization did.
    Task<> InitializationTask() const;

    // The builder of a template. Fails for an unknown address, and goes on failing so until released.
    Task<TemplateBuilder> LoadObjByReferenceAsync(std::string reference);
    // Drops the reference's hold; the load ends once no instance holds it either.
    void ReleaseAsset(std::string_view reference);
    bool IsAssetLoaded(AssetKind kind, std::string_view address) const;
    // Whether a load of the address is held now, by its reference or an instance.
    bool IsLoadHeld(std::string_view address);

    // A new instance under the parent, or at the top of the scene. Nothing is made if the task is dropped first.
    Task<Handle<SceneObject>> InstantiateByReferenceAsync(std::string reference, Handle<SceneObject> parent = {});
    // Reports only through the callbacks. Nothing is made, and neither callback runs, if the requester has gone.
    Job InstantiateByAddress(Owner& requester, std::string address, Arrival onSuccess, Failure onError = {},
                             Vec2 position = {}, float rotationDegrees = 0.f);
    // Destroys the instance and releases the load that made it.
    void ReleaseInstance(SceneObject& instance);

private:
    struct Load {
        TemplateBuilder builder;
        std::exception_ptr error;
        bool done = false;
        bool heldByReference = false;
        int instances = 0;
    };
    struct Instance {
        Handle<SceneObject> object;
        std::shared_ptr<Load> load;
    };

    std::shared_ptr<Load> Acquire(const std::string& address);
    void Release(const std::shared_ptr<Load>& load);
    // Instances destroyed by other means than ReleaseInstance give their loads back here.
    void ForgetDestroyedInstances();
    static Task<> Complete(std::shared_ptr<Load> load, std::string address);
    static Task<TemplateBuilder> AwaitLoad(std::shared_ptr<Load> load);
    Task<> InstantiateAndReport(std::string address, Arrival onSuccess, Failure onError, Vec2 position,
                                float rotationDegrees);

    std::map<std::string, std::shared_ptr<Load>, std::less<>> _loads;
    std::vector<Instance> _instances;
    std::exception_ptr _initializationError;
};

} // namespace velmora
