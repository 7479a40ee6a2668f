/*
 * Shares one load per address among those who ask for it, and drops it from the map when its last
 * hold goes. Acquire finds or starts the load, Complete fills in the builder or the error after a
 * yield, and AwaitLoad passes either on to each waiter. The holds are one reference flag and a
 * count of instances; code that lowers either must then call Release, which erases the entry once
 * both are clear.
 */
#include "core/assets/asset_load_service.hpp"

#include "core/utility/vlog.hpp"
#include "engine/base/scope_exit.hpp"
#include "engine/scene/scene.hpp"

namespace velmora {

void AssetLoadService::Initialize() {
    const std::filesystem::path folder = Assets::Current().PathOf("data");
    if (std::filesystem::is_directory(folder))
        return VLog::Log("Asset system initialized successfully.");
    const DataError error("There is no folder " + folder.string());
    VLog::LogError(fmt::format("Asset system initialization failed: {}", error.what()));
    // Kept rather than thrown, so that InitializationTask can hand it to whoever awaits that.
    _initializationError = std::make_exception_ptr(error);
}

Task<> AssetLoadService::InitializationTask() const {
    if (_initializationError)
        std::rethrow_exception(_initializationError);
    co_return;
}

// Not a coroutine itself, so the hold is taken during the call. It is a flag, not a count: after
// two calls for one address, a single ReleaseAsset drops it.
Task<TemplateBuilder> AssetLoadService::LoadObjByReferenceAsync(std::string reference) {
    ForgetDestroyedInstances();
    const std::shared_ptr<Load> load = Acquire(reference);
    load->heldByReference = true;
    return AwaitLoad(load);
}

void AssetLoadService::ReleaseAsset(std::string_view reference) {
    const auto found = _loads.find(reference);
    if (found == _loads.end() || !found->second->heldByReference)
        return;
    // A copy: Release erases the map's own entry, which must not be what it compares against.
    const std::shared_ptr<Load> load = found->second;
    load->heldByReference = false;
    Release(load);
}

bool AssetLoadService::IsAssetLoaded(AssetKind kind, std::string_view address) const {
    return Assets::Current().Exists(kind, address);
}

bool AssetLoadService::IsLoadHeld(std::string_view address) {
    ForgetDestroyedInstances();
    return _loads.contains(address);
}

Task<Handle<SceneObject>> AssetLoadService::InstantiateByReferenceAsync(std::string reference,
                                                                        Handle<SceneObject> parent) {
    ForgetDestroyedInstances();
    // Noted before any wait, since a parent destroyed meanwhile would leave a handle that looks
    // like none was given.
    const bool hasParent = static_cast<bool>(parent);
    std::shared_ptr<Load> load = Acquire(reference);
    // Counted before the wait, so that a ReleaseAsset in the meantime cannot drop the load.
    ++load->instances;
    // Given back however this ends, unless an instance takes it over; a caller may outlive the service.
    std::shared_ptr<Load> unclaimed = load;
    const LifeSign life = Life();
    const auto releaseUnclaimed = [this, &life, &unclaimed] {
        if (!unclaimed || !*life)
            return;
        --unclaimed->instances;
        Release(unclaimed);
    };
    const ScopeExit release(releaseUnclaimed);
    // A finished load leaves AwaitLoad nothing to wait for, so this puts off making the instance.
    if (load->done)
        co_await Yield();
    const TemplateBuilder builder = co_await AwaitLoad(load);
    // A parent that went while the load ran fails the instantiation rather than moving it to the top.
    SceneObject& instance = hasParent ? builder(*parent) : builder(Scene::Current().Root());
    // The move empties unclaimed, so the scope exit does nothing and the count now belongs to this
    // entry.
    _instances.push_back({Handle<SceneObject>(instance), std::move(unclaimed)});
    co_return Handle<SceneObject>(instance);
}

Job AssetLoadService::InstantiateByAddress(Owner& requester, std::string address, Arrival onSuccess, Failure onError,
                                           Vec2 position, float rotationDegrees) {
    return requester.Start(
        InstantiateAndReport(std::move(address), std::move(onSuccess), std::move(onError), position, rotationDegrees));
}

void AssetLoadService::ReleaseInstance(SceneObject& instance) {
    // Looked up before Destroy, after which the handle would no longer match. An object the
    // service did not make is destroyed all the same, with no load to release.
    const auto found = std::ranges::find(_instances, &instance, [](const Instance& each) { return each.object.Get(); });
    instance.Destroy();
    if (found == _instances.end())
        return;
    const std::shared_ptr<Load> load = std::move(found->load);
    _instances.erase(found);
    --load->instances;
    Release(load);
}

Job AssetLoadService::LoadAllResourcesByLabel(Owner& requester, std::string label, Arrivals<TemplateBuilder> onSuccess,
                                              Failure onError) {
    // Runs only after ReportLabelled's yield and inside its try, so an unknown label or one
    // failing template reaches onError, and no partial list is delivered.
    const auto load = [label = std::move(label)] {
        std::vector<TemplateBuilder> loaded;
        const auto isTemplate = [](const std::string& address) {
            return Assets::Current().Exists(AssetKind::Template, address);
        };
        for (const std::string& address : LabelledAddresses(label, "template objects", isTemplate))
            loaded.push_back(Assets::Current().Template(address));
        return loaded;
    };
    return requester.Start(ReportLabelled<TemplateBuilder>(load, std::move(onSuccess), std::move(onError)));
}

std::vector<std::string> AssetLoadService::LabelledAddresses(const std::string& label, std::string_view what,
                                                             const std::function<bool(const std::string&)>& isOne) {
    std::vector<std::string> addresses = Assets::Current().Labelled(label);
    // Keeps the label's order. A label on two templates and one data file gives two addresses here
    // when templates are asked for.
    std::erase_if(addresses, std::not_fn(isOne));
    if (addresses.empty())
        throw DataError(fmt::format("No {} were found with the label: {}", what, label));
    return addresses;
}

std::shared_ptr<AssetLoadService::Load> AssetLoadService::Acquire(const std::string& address) {
    std::shared_ptr<Load>& load = _loads[address];
    if (!load) {
        load = std::make_shared<Load>();
        // Complete yields first, so the entry is in the map, not yet done, when Acquire returns.
        Start(Complete(load, address));
    }
    return load;
}

// Erasing does not stop a load under way: Complete and its waiters keep their own pointers, and
// the next Acquire of the address starts a new one.
void AssetLoadService::Release(const std::shared_ptr<Load>& load) {
    if (load->heldByReference || load->instances > 0)
        return;
    // The caller's pointer may be the map's own entry, which the erase destroys while it still compares.
    const std::shared_ptr<Load> released = load;
    std::erase_if(_loads, [&released](const auto& entry) { return entry.second == released; });
}

void AssetLoadService::ForgetDestroyedInstances() {
    // Backwards, because an erase shifts the later entries down and a forward walk would skip one.
    for (std::size_t index = _instances.size(); index-- > 0;) {
        if (_instances[index].object)
            continue;
        const std::shared_ptr<Load> load = std::move(_instances[index].load);
        _instances.erase(_instances.begin() + static_cast<std::ptrdiff_t>(index));
        --load->instances;
        Release(load);
    }
}

Task<> AssetLoadService::Complete(std::shared_ptr<Load> load, std::string address) {
    co_await Yield();
    try {
        load->builder = Assets::Current().Template(address);
    } catch (const std::exception&) {
        // Kept for every waiter. While the load stays held, later callers get this same failure
        // without a new try.
        load->error = std::current_exception();
    }
    // Set last and after a failure too, since waiters read the builder or the error as soon as
    // they see it.
    load->done = true;
}

Task<TemplateBuilder> AssetLoadService::AwaitLoad(std::shared_ptr<Load> load) {
    // The raw pointer stays valid because this coroutine's own parameter keeps the load alive
    // through the wait.
    const Load* watched = load.get();
    co_await WaitUntil([watched] { return watched->done; });
    if (load->error)
        std::rethrow_exception(load->error);
    co_return load->builder;
}

Task<> AssetLoadService::InstantiateAndReport(std::string address, Arrival onSuccess, Failure onError, Vec2 position,
                                              float rotationDegrees) {
    Handle<SceneObject> instance;
    try {
        instance = co_await InstantiateByReferenceAsync(address);
    } catch (const std::exception& error) {
        if (onError)
            onError(error);
    }
    // Still empty after a failure, which onError has already been told of.
    if (!instance)
        co_return;
    // Placed before the callback, so onSuccess sees the instance where it was asked for.
    instance->SetLocalPosition(position).SetLocalRotation(rotationDegrees);
    if (onSuccess)
        onSuccess(*instance);
}

} // namespace velmora
