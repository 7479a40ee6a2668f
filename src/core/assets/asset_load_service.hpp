// Loads and instantiates templates by address, keeping one load of each address for as long as something holds it.
#pragma once

#include "core/framework/service_locator.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/data/data_node.hpp"
#include "engine/data/record.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tasks/wait.hpp"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// A load is held by its reference from the first LoadObjByReferenceAsync until ReleaseAsset, and by every instance
// made through the service until that instance is released or destroyed. All who ask while it is held, or while it
// is still under way, share it: its template, or its failure. Results arrive in the frame loop, never inside the call,
// unless the load is already complete.
class AssetLoadService : public Owner, public IService {
public:
    using Arrival = std::function<void(SceneObject&)>;
    using Failure = std::function<void(const std::exception&)>;
    template <class T>
    using Arrivals = std::function<void(std::vector<T>)>;
    // What a label can load besides templates: records read from data files.
    template <class T>
    static constexpr bool IsLabelledData = Record<T> || requires(T value, const DataNode& node) {
        value.Read(node);
    };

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

    // Every template that carries the label, in the order labelled, through the callbacks in the frame loop. A label
    // that no template carries is a failure that names it. Nothing arrives if the requester has gone.
    Job LoadAllResourcesByLabel(Owner& requester, std::string label, Arrivals<TemplateBuilder> onSuccess,
                                Failure onError = {});
    // The same for the data files that carry the label, each read as a T. Only a data record can be asked for, so
    // that a wrong type is found by the compiler rather than by a player.
    template <class T>
    requires IsLabelledData<T> Job LoadAllResourcesByLabel(Owner& requester, std::string label, Arrivals<T> onSuccess,
                                                           Failure onError = {}) {
        const auto load = [label = std::move(label)] {
            std::vector<T> loaded;
            const auto isData = [](const std::string& address) { return Assets::Current().HasData(address); };
            for (const std::string& address : LabelledAddresses(label, "data files", isData))
                loaded.push_back(LoadData<T>(address));
            return loaded;
        };
        return requester.Start(ReportLabelled<T>(load, std::move(onSuccess), std::move(onError)));
    }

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
    // The labelled addresses that pass the test; throws, naming the label, when none does.
    static std::vector<std::string> LabelledAddresses(const std::string& label, std::string_view what,
                                                      const std::function<bool(const std::string&)>& isOne);
    // Loads in the frame loop after the request, so that the requester hears of it as of any other load.
    template <class T>
    static Task<> ReportLabelled(std::function<std::vector<T>()> load, Arrivals<T> onSuccess, Failure onError) {
        co_await Yield();
        std::vector<T> loaded;
        try {
            loaded = load();
        } catch (const std::exception& error) {
            if (onError)
                onError(error);
            co_return;
        }
        if (onSuccess)
            onSuccess(std::move(loaded));
    }

    std::map<std::string, std::shared_ptr<Load>, std::less<>> _loads;
    std::vector<Instance> _instances;
    std::exception_ptr _initializationError;
};

} // namespace velmora
