#include "core/assets/asset_load_service.hpp"

#include "core/utility/vlog.hpp"

namespace velmora {

void AssetLoadService::Initialize() {
    const std::filesystem::path folder = Assets::Current().PathOf("data");
    if (std::filesystem::is_directory(folder))
        return VLog::Log("Asset system initialized successfully.");
    const DataError error("There is no folder " + folder.string());
    VLog::LogError(fmt::format("Asset system initialization failed: {}", error.what()));
    _initializationError = std::make_exception_ptr(error);
}

Task<> AssetLoadService::InitializationTask() const {
    if (_initializationError)
        std::rethrow_exception(_initializationError);
    co_return;
}

Task<TemplateBuilder> AssetLoadService::LoadObjByReferenceAsync(std::string reference) {
    if (!_loaded.contains(reference))
        co_await Yield();
    _loaded.insert(reference);
    co_return Assets::Current().Template(reference);
}

bool AssetLoadService::IsAssetLoaded(AssetKind kind, std::string_view address) const {
    return Assets::Current().Exists(kind, address);
}

Task<Handle<SceneObject>> AssetLoadService::InstantiateByReferenceAsync(std::string reference,
                                                                        Handle<SceneObject> parent) {
    const bool hasParent = static_cast<bool>(parent);
    co_await Yield();
    co_return Handle<SceneObject>(Instantiate(reference, hasParent ? &*parent : nullptr));
}

Job AssetLoadService::InstantiateByAddress(Owner& requester, std::string address, Arrival onSuccess, Failure onError) {
    return requester.Start(InstantiateAndReport(std::move(address), std::move(onSuccess), std::move(onError)));
}

Task<> AssetLoadService::InstantiateAndReport(std::string address, Arrival onSuccess, Failure onError) {
    Handle<SceneObject> instance;
    try {
        instance = co_await InstantiateByReferenceAsync(address);
    } catch (const std::exception& error) {
        if (onError)
            onError(error);
    }
    if (instance && onSuccess)
        onSuccess(*instance);
}

} // namespace velmora
